#include "core/discovery/VelVossel.h"

#include "core/base/Utf8Text.h"
#include "core/base/Diagnostics.h"
#include "core/model/VelEvent.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>

namespace
{
using namespace std::chrono_literals;

// Pause between two attempts to open ports that are taken.
constexpr auto RetryPause = 1s;
// Without a stop signal (no eventfd could be made) the waits are cut into
// slices this long, so that a stop request is still seen.
constexpr std::chrono::milliseconds SliceWithoutStopSignal = 1s;

bool BeginsWith(const wxString& text, const char* prefix)
{
    return text.StartsWith(prefix);
}

// A non-blocking UDP socket bound to `port` on every local address, or -1;
// each failure is written to standard output with its error number.
int OpenReceiveSocket(unsigned short port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        std::printf("Error creating receive socket:%d", errno);
        return -1;
    }
    const int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
    {
        std::printf("Error in setsockopt:%d", errno);
        close(fd);
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        std::printf("Error binding socket:%d", errno);
        close(fd);
        return -1;
    }
    return fd;
}

// The sender's IPv4 address in dotted-decimal form.
wxString SenderAddress(const sockaddr_in& sender)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &sender.sin_addr, text, sizeof text);
    return wxString::FromAscii(text);
}

void CloseIfOpen(int fd)
{
    if (fd >= 0)
        close(fd);
}

// Receives one datagram into `buffer` (MaxDatagram bytes); its length, or -1
// when there was none, it failed, or it was longer than the buffer. An
// over-long datagram is dropped whole rather than taken as its beginning:
// MSG_TRUNC makes the kernel report its real length.
ssize_t ReceiveDatagram(int socket, char* buffer, sockaddr_in* sender = nullptr)
{
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    const ssize_t length = recvfrom(socket, buffer, VelVossel::MaxDatagram, MSG_TRUNC,
                                    reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (sender)
        *sender = from;
    if (length < 0)
    {
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            std::printf("Error in recvfrom:%d", errno);
        return -1;
    }
    if (static_cast<size_t>(length) > VelVossel::MaxDatagram)
    {
        Diagnostics::Print("long datagram", "Datagram of " + std::to_string(length) + " bytes ignored: longer than " +
                                                std::to_string(VelVossel::MaxDatagram));
        return -1;
    }
    return length;
}
} // namespace

VelVossel& VelVossel::Instance()
{
    static VelVossel instance;
    return instance;
}

VelVossel::VelVossel(int idleSeconds)
    : m_idleSeconds(idleSeconds), m_stopSignal(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

VelVossel::~VelVossel()
{
    RequestStop(true);
    Join();
    if (m_stopSignal >= 0)
        close(m_stopSignal);
}

bool VelVossel::Start()
{
    RequestStop(false);
    if (m_running && m_ended.load())
        Join();
    if (m_running)
        return true;
    m_ended.store(false);
    if (pthread_create(&m_thread, nullptr, &VelVossel::DiscoveryThreadRoutine, this) != 0)
    {
        std::printf("pb creating the thread vossel \n");
        return false;
    }
    m_running = true;
    return true;
}

// The signal wakes the receiver at once from its wait; it stays raised until
// the request is withdrawn.
void VelVossel::RequestStop(bool stop)
{
    m_stopRequest.store(stop);
    if (m_stopSignal < 0)
        return;
    uint64_t count = 1;
    [[maybe_unused]] ssize_t done = stop ? write(m_stopSignal, &count, sizeof count)
                                         : read(m_stopSignal, &count, sizeof count);
}

void VelVossel::Join()
{
    if (!m_running)
        return;
    pthread_join(m_thread, nullptr);
    m_running = false;
}

bool VelVossel::IsRunning() const
{
    return m_running;
}

bool VelVossel::WaitUntilListening(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(m_listeningLock);
    return m_listeningChanged.wait_for(lock, limit, [this] { return m_listening; });
}

void VelVossel::SetListening(bool listening)
{
    {
        std::lock_guard<std::mutex> lock(m_listeningLock);
        m_listening = listening;
    }
    m_listeningChanged.notify_all();
}

void VelVossel::SetLookBrowser(wxEvtHandler* browser)
{
    std::lock_guard<std::mutex> lock(m_browserLock);
    m_browser = browser;
}

VelVossel::Answer VelVossel::ClassifyAnswer(const char* data, size_t size)
{
    Answer answer;
    answer.text = Utf8Text::Decode(data, size);
    answer.field = answer.text.AfterFirst('/').BeforeFirst('/');
    const wxString& text = answer.text;
    if (BeginsWith(text, "CONF"))
        answer.kind = AnswerKind::LookAnswer;
    else if (BeginsWith(text, "ERR_PASS") || BeginsWith(text, "ERR_CONF"))
        answer.kind = AnswerKind::Failed;
    else if (BeginsWith(text, "OK_CONF"))
        answer.kind = AnswerKind::Applied;
    else if (BeginsWith(text, "OK_NET"))
        answer.kind = AnswerKind::Ignored;
    else if (BeginsWith(text, "ERR"))
        answer.kind = AnswerKind::Failed;
    return answer;
}

// The sender travels as its 32 bits (host order) in the event's extra long,
// which every copy of the event carries: no text to share between threads.
// 0.0.0.0 sends nothing and stands for "none".
std::unique_ptr<wxThreadEvent> VelVossel::LookAnswer(const wxString& text, const wxString& sender)
{
    auto event = std::make_unique<wxThreadEvent>(LookAnswerEvent, LookAnswerId);
    event->SetString(DeepCopy(text));
    in_addr address{};
    if (inet_pton(AF_INET, sender.utf8_str(), &address) == 1)
        event->SetExtraLong(static_cast<long>(ntohl(address.s_addr)));
    return event;
}

wxString VelVossel::LookAnswerSender(const wxThreadEvent& event)
{
    const long bits = event.GetExtraLong();
    if (bits <= 0 || bits > static_cast<long>(UINT32_MAX))
        return wxString();
    sockaddr_in sender{};
    sender.sin_addr.s_addr = htonl(static_cast<uint32_t>(bits));
    return SenderAddress(sender);
}

bool VelVossel::IsErrorNotice(const char* data, size_t size)
{
    constexpr size_t PrefixLength = 8;
    return size >= PrefixLength &&
           (std::memcmp(data, "ERR_PASS", PrefixLength) == 0 || std::memcmp(data, "ERR_CONF", PrefixLength) == 0);
}

void* VelVossel::DiscoveryThreadRoutine(void* self)
{
    auto* receiver = static_cast<VelVossel*>(self);
    receiver->ListenUntilStopped();
    receiver->m_ended.store(true);
    return nullptr;
}

bool VelVossel::StopRequested() const
{
    return m_stopRequest.load();
}

void VelVossel::ListenUntilStopped()
{
    while (!StopRequested())
    {
        const int answers = OpenReceiveSocket(AnswerPort);
        const int requests = answers >= 0 ? OpenReceiveSocket(RequestPort) : -1;
        if (answers >= 0 && requests >= 0)
        {
            SetListening(true);
            VelEvent::VosselStatus(Listening).Post();
            ListenOnPair(answers, requests);
            SetListening(false);
        }
        else
        {
            VelEvent::VosselStatus(PortsTaken).Post();
        }
        CloseIfOpen(answers);
        CloseIfOpen(requests);
        if (answers < 0 || requests < 0)
            PauseBeforeRetry();
    }
}

void VelVossel::PauseBeforeRetry() const
{
    const auto end = std::chrono::steady_clock::now() + RetryPause;
    for (auto now = std::chrono::steady_clock::now(); !StopRequested() && now < end;
         now = std::chrono::steady_clock::now())
    {
        pollfd stop{m_stopSignal, POLLIN, 0};
        ::poll(&stop, 1, WaitMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(end - now)));
    }
}

// How long one wait may last: what is asked, in slices when there is no stop
// signal to wake the wait.
int VelVossel::WaitMilliseconds(std::chrono::milliseconds wanted) const
{
    if (m_stopSignal < 0 && wanted > SliceWithoutStopSignal)
        wanted = SliceWithoutStopSignal;
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(wanted.count(), 0));
}

// Until a stop request, or until the idle budget is spent: the time spent
// waiting (traffic does not refill it), so that the pair is recycled after
// the protocol's 30 idle seconds and the thread sleeps in between. A failing
// wait costs a second of it, so that a broken descriptor cannot spin forever.
void VelVossel::ListenOnPair(int answers, int requests)
{
    using namespace std::chrono;
    milliseconds budget = seconds(m_idleSeconds);
    while (budget > milliseconds::zero() && !StopRequested())
    {
        pollfd watched[] = {{answers, POLLIN, 0}, {requests, POLLIN, 0}, {m_stopSignal, POLLIN, 0}};
        const auto begin = steady_clock::now();
        const int ready = ::poll(watched, 3, WaitMilliseconds(budget));
        budget -= duration_cast<milliseconds>(steady_clock::now() - begin);
        if (ready < 0)
        {
            if (errno != EINTR)
            {
                std::printf("Error in poll: %d\n", errno);
                budget -= seconds(1);
            }
            continue;
        }
        if (watched[1].revents != 0)
            ReceiveRequest(requests);
        if (watched[0].revents != 0)
            ReceiveAnswer(answers);
    }
}

void VelVossel::ReceiveRequest(int socket)
{
    char buffer[MaxDatagram];
    const ssize_t length = ReceiveDatagram(socket, buffer);
    if (length >= 0 && IsErrorNotice(buffer, static_cast<size_t>(length)))
        ToLookBrowser(std::make_unique<wxThreadEvent>(LookRestartEvent, LookRestartId));
}

void VelVossel::ReceiveAnswer(int socket)
{
    char buffer[MaxDatagram];
    sockaddr_in sender{};
    const ssize_t length = ReceiveDatagram(socket, buffer, &sender);
    if (length < 0)
        return;
    const Answer answer = ClassifyAnswer(buffer, static_cast<size_t>(length));
    switch (answer.kind)
    {
    case AnswerKind::LookAnswer: ToLookBrowser(LookAnswer(answer.text, SenderAddress(sender))); break;
    case AnswerKind::Failed: VelEvent::VosselFailed(answer.field, SenderAddress(sender)).Post(); break;
    case AnswerKind::Applied: VelEvent::VosselApplied(answer.field, SenderAddress(sender)).Post(); break;
    case AnswerKind::Ignored: break;
    }
}

void VelVossel::ToLookBrowser(std::unique_ptr<wxThreadEvent> event)
{
    std::lock_guard<std::mutex> lock(m_browserLock);
    if (m_browser)
        m_browser->QueueEvent(event.release());
}
