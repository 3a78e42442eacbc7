/*
 * Turns decimal text into binary digits by repeated halving, prepending each remainder.
 */
#include "BinaryText.h"

wxString BinaryText::Base2Text(const wxString& text)
{
    if (text.empty() || !text.IsNumber() || text[0] == '-' || text[0] == '+')
        return wxString();
    unsigned long long value = 0;
    if (!text.ToULongLong(&value, 10))
        return wxString();
    wxString bits;
    // The do-loop still emits "0" for zero. For "6" the remainders 0, 1, 1 are prepended in turn,
    // giving "110".
    do
    {
        bits.Prepend(value % 2 ? '1' : '0');
        value /= 2;
    } while (value > 0);
    return bits;
}
