// The address entry on a real text control: what its validator lets
// through of keystrokes and pastes, and its verdict on focus loss.
#include "DesktopSession.h"
#include "GuiTest.h"

#include "ui/controls/IPTextCtrl.h"
#include "ui/controls/IPValidator.h"
#include "ui/configuration/NetworkFieldOwner.h"
#include "ui/configuration/VelIPTextCtrl.h"

#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <map>

namespace
{
// An owner that answers with fixed field values and counts take-ups.
class FakeOwner : public NetworkFieldOwner
{
public:
    wxString GetNetworkFieldValue(int id) const override { return wxString::Format("10.0.0.%d", id + 1); }
    // Counted so a test can check how many accepted verdicts reached the owner; a refused one must
    // leave it unchanged.
    void TakeUpNetworkFields() override { ++takeUps; }
    int takeUps = 0;
};

class AddressEntry : public testing::Test
{
protected:
    // Each test gets a fresh fixture, so each has its own parentless frame, and every entry made
    // by Entry is one of its children.
    AddressEntry() : frame(new wxFrame(nullptr, wxID_ANY, "entries")) {}
    // Destroy on the frame takes the child entries with it, so tests only destroy entries they
    // want gone early.
    ~AddressEntry() override { frame->Destroy(); }

    IPTextCtrl* Entry(int id)
    {
        // The id picks which address the entry stands for; the focus-loss table shows ids 0 and 1
        // judged by different rules.
        return new IPTextCtrl(frame, id, wxString(), wxDefaultPosition, wxSize(120, 20), 0, IPValidator());
    }

    // A character event as the toolkit delivers it; when the validator lets
    // it through, the control's own editing is what the text control does
    // with it.
    static bool Key(wxTextCtrl* entry, int unicodeKey, int keyCode)
    {
        // Sent through the entry's own handler chain, so the validator sees it before anything
        // else.
        wxKeyEvent event(wxEVT_CHAR);
        event.m_uniChar = unicodeKey;
        event.m_keyCode = keyCode;
        event.SetEventObject(entry);
        event.SetId(entry->GetId());
        // ProcessEvent returning true means a handler took the event, which here means the
        // validator refused the key.
        const bool swallowed = entry->GetEventHandler()->ProcessEvent(event);
        // The code point wins over the key code, so Key(entry, 0, WXK_LEFT) hands WXK_LEFT to
        // Edit.
        if (!swallowed)
            Edit(entry, unicodeKey ? unicodeKey : keyCode);
        return !swallowed;
    }
    static bool Type(wxTextCtrl* entry, wxUniChar character)
    {
        // A typed character is its own code point and its own key code, as for plain ASCII keys.
        return Key(entry, static_cast<int>(character.GetValue()), static_cast<int>(character.GetValue()));
    }

    // Only Backspace, Delete and printable characters below WXK_START change the text; navigation
    // keys fall through both branches and leave it as it was.
    static void Edit(wxTextCtrl* entry, int key)
    {
        long from = 0, to = 0;
        entry->GetSelection(&from, &to);
        const long caret = entry->GetInsertionPoint();
        if (key == WXK_BACK || key == WXK_DELETE)
        {
            // A selection is removed whole. Without one, Backspace at caret 4 in "192.168" removes
            // the dot at index 3.
            if (from != to)
                entry->Remove(from, to);
            else if (key == WXK_BACK && caret > 0)
                entry->Remove(caret - 1, caret);
            else if (key == WXK_DELETE && caret < entry->GetLastPosition())
                entry->Remove(caret, caret + 1);
        }
        else if (key >= 32 && key < WXK_START)
        {
            entry->WriteText(wxString(wxUniChar(key)));
        }
    }

    static bool Paste(wxTextCtrl* entry, const wxString& clipboard)
    {
        // The event is still sent when the clipboard cannot be opened, with whatever it held
        // before.
        if (wxTheClipboard->Open())
        {
            wxTheClipboard->SetData(new wxTextDataObject(clipboard));
            wxTheClipboard->Close();
        }
        // Only the verdict is taken: nothing here inserts the text, so callers set the resulting
        // text themselves.
        wxClipboardTextEvent event(wxEVT_TEXT_PASTE, entry->GetId());
        event.SetEventObject(entry);
        return !entry->GetEventHandler()->ProcessEvent(event);
    }

    // Shows the entry and gives it the keyboard, with the pointer over it
    // (there is no window manager to hand the focus around).
    bool FocusOnScreen(wxTextCtrl* entry)
    {
        frame->Show();
        frame->Raise();
        // Waits until the entry is really shown; focus given any earlier may not hold.
        if (!YieldUntil([&] { return entry->IsShownOnScreen(); }))
            return false;
        // Under GNOME Shell or sway the compositor must hand the window the keyboard before
        // SetFocus can take effect.
        if (UnderDrivenWaylandSession() && !ActivateOnScreen(frame))
            return false;
        entry->SetFocus();
        if (OnX11Display())
            wxUIActionSimulator().MouseMove(entry->GetScreenRect().GetPosition() + wxPoint(5, 5));
        // False when the entry never reports the focus within YieldUntil's wait.
        return YieldUntil([&] { return wxWindow::FindFocus() == entry; });
    }

    static void LoseFocus(wxTextCtrl* entry)
    {
        // A synthesized focus loss: the real focus does not move, but the entry's handlers give
        // their verdict on the whole text.
        wxFocusEvent left(wxEVT_KILL_FOCUS, entry->GetId());
        left.SetEventObject(entry);
        entry->GetEventHandler()->ProcessEvent(left);
    }

    wxFrame* frame;
};
} // namespace

TEST_F(AddressEntry, TypingKeepsTheTextPlausible)
{
    IPTextCtrl* entry = Entry(2);
    // Each character of "192." is checked one by one; the message names the code of any refused
    // one.
    for (wxUniChar c : wxString("192."))
        EXPECT_TRUE(Type(entry, c)) << static_cast<int>(c.GetValue());
    EXPECT_EQ("192.", entry->GetValue());
    EXPECT_TRUE(Type(entry, '1'));
    EXPECT_TRUE(Type(entry, '6'));
    EXPECT_TRUE(Type(entry, '8'));
    EXPECT_FALSE(Type(entry, '1')) << "a fourth digit in one part";
    EXPECT_TRUE(Type(entry, '.'));
    EXPECT_TRUE(Type(entry, '2'));
    EXPECT_TRUE(Type(entry, '5'));
    // "25" followed by '6' would make a part of 256.
    EXPECT_FALSE(Type(entry, '6')) << "256 is over 255";
    EXPECT_TRUE(Type(entry, '5'));
    EXPECT_TRUE(Type(entry, '.'));
    // "192.168.255." already has three dots.
    EXPECT_FALSE(Type(entry, '.')) << "a fourth dot";
    // Every character of this string must be refused and leave the text unchanged.
    for (wxUniChar refused : wxString::FromUTF8("a+- \xc3\xa9\xce\xa9"))
        EXPECT_FALSE(Type(entry, refused)) << refused.GetValue();
    EXPECT_EQ("192.168.255.", entry->GetValue());

    // Control keys and navigation keys are never filtered.
    EXPECT_TRUE(Key(entry, WXK_TAB, WXK_TAB));
    EXPECT_TRUE(Key(entry, WXK_RETURN, WXK_RETURN));
    // No code point here, so Edit receives WXK_LEFT and ignores it.
    EXPECT_TRUE(Key(entry, 0, WXK_LEFT));
    EXPECT_TRUE(Key(entry, 0, WXK_HOME));
    EXPECT_EQ("192.168.255.", entry->GetValue());
}

TEST_F(AddressEntry, ADotGoesIntoAnEmptyEntryAndEditsAcrossADotAreRefused)
{
    IPTextCtrl* entry = Entry(2);
    // A lone dot is let through into an empty entry.
    EXPECT_TRUE(Type(entry, '.'));
    // ChangeValue sets the text without a change notification or a key event, so only the keys
    // below are judged.
    entry->ChangeValue("192.168");
    entry->SetInsertionPoint(4);
    EXPECT_FALSE(Key(entry, WXK_BACK, WXK_BACK)) << "192168 has a part of six digits";
    entry->SetInsertionPoint(3);
    // Delete at caret 3 would also remove the dot.
    EXPECT_FALSE(Key(entry, WXK_DELETE, WXK_DELETE));
    EXPECT_EQ("192.168", entry->GetValue());
    entry->SetInsertionPoint(7);
    // At the end, Backspace removes the '8', and no dot is touched.
    EXPECT_TRUE(Key(entry, WXK_BACK, WXK_BACK));
    EXPECT_EQ("192.16", entry->GetValue());

    // A selection is replaced, whichever way it was made.
    entry->ChangeValue("192.168.1.1");
    entry->SetSelection(4, 7);
    EXPECT_TRUE(Type(entry, '2'));
    EXPECT_EQ("192.2.1.1", entry->GetValue());
}

TEST_F(AddressEntry, PastesAreJudgedWithTheirResult)
{
    IPTextCtrl* entry = Entry(2);
    // Pasting into an empty entry is judged with the pasted text as the result.
    EXPECT_TRUE(Paste(entry, "10.0.0.1"));
    entry->ChangeValue("10.0.0.1");
    entry->SetInsertionPointEnd();
    // Appended at the end, the result would be "10.0.0.110.0.0.1".
    EXPECT_FALSE(Paste(entry, "10.0.0.1")) << "six dots";
    entry->ChangeValue(wxString());
    EXPECT_FALSE(Paste(entry, "abc"));
}

TEST_F(AddressEntry, FocusLossJudgesTheWholeAddress)
{
    const struct
    {
        int id;
        const char* typed;
        const char* after;
    } cases[] = {
        {2, "", ""},
        {2, "192.168.001.010", "192.168.1.10"},
        {2, "10.0.0", ""},
        {2, "10.0.0.", ""},
        {0, "0.0.0.0", ""},
        {0, "255.255.255.255", ""},
        {2, "0.0.0.0", "0.0.0.0"},
        {3, "0.0.0.0", "0.0.0.0"},
        {4, "0.0.0.0", "0.0.0.0"},
        {1, "255.255.255.0", "255.255.255.0"},
        {1, "128.0.0.0", "128.0.0.0"},
        {1, "255.255.255.254", "255.255.255.254"},
        {1, "255.255.0.255", ""},
        {1, "0.0.0.0", ""},
        {1, "255.255.255.255", ""},
    };
    for (const auto& c : cases)
    {
        // A fresh entry for each row, destroyed at the end of it, so no verdict carries over to
        // the next row.
        IPTextCtrl* entry = Entry(c.id);
        entry->ChangeValue(c.typed);
        LoseFocus(entry);
        EXPECT_EQ(c.after, entry->GetValue()) << "id " << c.id << ": " << c.typed;
        entry->Destroy();
    }
}

TEST_F(AddressEntry, ValidateAnswersTrueForARefusedText)
{
    IPTextCtrl* entry = Entry(0);
    wxValidator* validator = entry->GetValidator();
    ASSERT_NE(nullptr, validator);
    entry->ChangeValue("10.0.0.1");
    // Expected false for a whole address and for empty text, and true for the refused "10.0.0",
    // which stays unchanged.
    EXPECT_FALSE(validator->Validate(nullptr));
    entry->ChangeValue("10.0.0");
    EXPECT_TRUE(validator->Validate(nullptr));
    EXPECT_EQ("10.0.0", entry->GetValue()) << "a refused text is not rewritten";
    entry->ChangeValue(wxString());
    EXPECT_FALSE(validator->Validate(nullptr));
}

TEST_F(AddressEntry, TheNetworkPageEntryHandsItsVerdictToItsOwner)
{
    FakeOwner owner;
    auto entry = new VelIPTextCtrl(&owner, frame, 3, wxString(), wxDefaultPosition, wxSize(120, 20), 0,
                                   IPValidator());
    int notifications = 0;
    // ChangeValue sends no notification, so every count here comes from the entry rewriting its
    // own text.
    entry->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++notifications; });
    entry->ChangeValue("010.1.1.1");
    LoseFocus(entry);
    EXPECT_EQ("10.1.1.1", entry->GetValue());
    EXPECT_EQ(1, owner.takeUps);
    EXPECT_EQ(1, notifications) << "the canonical text is written with a change notification";

    entry->ChangeValue("10.1.1");
    LoseFocus(entry);
    // The refused "10.1.1" is replaced by the owner's value for field 3, with a notification but
    // no take-up.
    EXPECT_EQ("10.0.0.4", entry->GetValue()) << "the value the page stands for in field 3";
    EXPECT_EQ(1, owner.takeUps);
    EXPECT_EQ(2, notifications);

    // After this the entry has no owner to ask or tell, so the refused text stays as typed.
    entry->ForgetOwner();
    entry->ChangeValue("10.1.1");
    LoseFocus(entry);
    EXPECT_EQ("10.1.1", entry->GetValue()) << "without an owner the verdict goes nowhere";
}

// Real keystrokes from the X server (XTest), GNOME Shell or wtype (sway),
// through the toolkit's own key handling and the text control's own editing.
TEST_F(AddressEntry, RealKeystrokesAreFilteredOnTheirWayToTheControl)
{
    SKIP_WITHOUT_REAL_INPUT();
    IPTextCtrl* entry = Entry(2);
    ASSERT_TRUE(FocusOnScreen(entry));

    TypeKeys("1921.168a.1.1.5");
    Settle(300);
    EXPECT_EQ("192.168.1.15", entry->GetValue()) << "the fourth digit, the letter and the fourth dot are refused";
    PressKey(WXK_HOME);
    // Home and three Rights leave the caret at 3, just before the first dot.
    for (int step = 0; step < 3; ++step)
        PressKey(WXK_RIGHT);
    PressKey(WXK_DELETE);
    Settle(300);
    EXPECT_EQ("192.168.1.15", entry->GetValue()) << "delete before the dot would leave 192168";
    // Now at 4, just after the dot.
    PressKey(WXK_RIGHT);
    PressKey(WXK_BACK);
    Settle(300);
    EXPECT_EQ("192.168.1.15", entry->GetValue()) << "backspace after the dot would leave 192168";
    PressKey(WXK_END);
    PressKey(WXK_BACK);
    TypeKeys("0");
    Settle(300);
    EXPECT_EQ("192.168.1.10", entry->GetValue());
}

TEST_F(AddressEntry, RealPastesAreFilteredToo)
{
    SKIP_WITHOUT_REAL_INPUT();
    IPTextCtrl* entry = Entry(2);
    ASSERT_TRUE(FocusOnScreen(entry));
    const auto pasteOf = [&](const wxString& text) {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
        // A real Control+V, so the toolkit's own paste handling reaches the validator.
        PressKey('v', wxMOD_CONTROL);
        Settle(300);
    };
    pasteOf("abc");
    EXPECT_EQ("", entry->GetValue());
    pasteOf("10.0.0.1");
    EXPECT_EQ("10.0.0.1", entry->GetValue());
    // A second paste onto the first would add three more dots.
    pasteOf("10.0.0.1");
    EXPECT_EQ("10.0.0.1", entry->GetValue()) << "six dots";
}

namespace
{
// The ways an edit reaches the text with no key or paste event of its own.
// Each puts `text` at the end of the entry, or cuts the range [from, to).
struct BypassingEdit
{
    const char* name;
    std::function<void(IPTextCtrl* entry, const wxString& text)> insert;
};

// GTK's own insertion, which a drop and a middle-click paste end in; looked
// up at run time (the tests do not build against GTK).
void InsertAsADropDoes(IPTextCtrl* entry, const wxString& text)
{
    using Insert = void (*)(void*, const char*, int, int*);
    // Looked up by name at run time; the ASSERT returns from this function when the symbol is not
    // found.
    const auto insert = reinterpret_cast<Insert>(dlsym(RTLD_DEFAULT, "gtk_editable_insert_text"));
    ASSERT_NE(nullptr, insert);
    // Inserts at the end of the text, as the BypassingEdit rule says.
    int position = static_cast<int>(entry->GetLastPosition());
    // The UTF-8 buffer must outlive the call, and its length is passed in bytes.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    insert(entry->GetHandle(), utf8.data(), static_cast<int>(utf8.length()), &position);
}

const BypassingEdit BypassingEdits[] = {
    {"drop", InsertAsADropDoes},
};
} // namespace

TEST_F(AddressEntry, DropsMiddleClickPastesAndCutsAreJudgedByWhatTheyLeave)
{
    IPTextCtrl* entry = Entry(2);
    ASSERT_TRUE(FocusOnScreen(entry));
    int heard = 0;
    // Bound on the frame, which hears the entry's text events as they travel up from it.
    frame->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++heard; });
    for (const BypassingEdit& edit : BypassingEdits)
    {
        SCOPED_TRACE(edit.name);
        entry->ChangeValue("192.168");
        heard = 0;
        // "192.168abc" would hold letters, so the insertion must be undone.
        edit.insert(entry, "abc");
        EXPECT_EQ("192.168", entry->GetValue()) << "letters";
        // "192.168.1.2.3" would have four dots.
        edit.insert(entry, ".1.2.3");
        EXPECT_EQ("192.168", entry->GetValue()) << "a fourth dot";
        EXPECT_EQ(0, heard) << "the window heard of an edit that was undone";
        edit.insert(entry, ".1");
        EXPECT_EQ("192.168.1", entry->GetValue());
        EXPECT_GE(heard, 1) << "an edit that stays is heard of";
    }

    entry->ChangeValue("192.168");
    // Positions 3 to 4 hold the only dot.
    entry->SetSelection(3, 4);
    entry->Cut();
    EXPECT_EQ("192.168", entry->GetValue()) << "cutting the dot would leave 192168";
    // Cutting "168" leaves "192.", which the entry keeps.
    entry->SetSelection(4, 7);
    entry->Cut();
    EXPECT_EQ("192.", entry->GetValue());
}
