#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>

// The Vossel receiver: one thread listening on UDP 4446 (answers from the
// devices) and 4445 (requests, where error notices show up). It posts its
// state as VosselStatus (600 listening, 604 ports taken), the outcome of a
// configuration command as VosselApplied / VosselFailed, and hands
// configuration answers (command event 6002) and error notices (6003) to the
// LOOK browser through that handler's thread-safe queue.
//
// Start, RequestStop, Join, IsRunning and SetLookBrowser are called on the
// user-interface thread; the receiver shares only the stop request (atomic)
// and the LOOK browser pointer (under a lock) with it.
class VelVossel
{
public:
    // The protocol's UDP ports: requests and commands go to 4445, the
    // devices answer on 4446.
    static constexpr unsigned short RequestPort = 4445;
    static constexpr unsigned short AnswerPort = 4446;
    static constexpr size_t MaxDatagram = 1024;

    // The receiver's state as VosselStatus reports it.
    enum State
    {
        Listening = 600,
        Off = 601,
        PortsTaken = 604,
    };

    // The application's receiver, created on first use.
    static VelVossel& Instance();

    // `idleSeconds`: seconds spent waiting for traffic after which the socket
    // pair is closed and opened again (the protocol's 30; tests use less).
    // The receiver sleeps in poll() until a datagram, a stop request or the
    // end of that time: no other wake-up.
    explicit VelVossel(int idleSeconds = 30);
    ~VelVossel(); // RequestStop(true) and Join()

    VelVossel(const VelVossel&) = delete;
    VelVossel& operator=(const VelVossel&) = delete;

    // Clears the stop request and starts the thread unless it runs (a thread
    // that already ended on a stop request nobody joined is joined and
    // replaced); false when the thread could not be created.
    bool Start();
    void RequestStop(bool stop);
    // Waits for the thread to end, if it runs. Set the stop request first:
    // it wakes the thread at once.
    void Join();
    bool IsRunning() const;
    // Waits at most `limit` until the receiver's sockets are bound (a
    // configuration command's answer can be heard from then on); false when
    // they were not.
    bool WaitUntilListening(std::chrono::milliseconds limit);

    // Where command events 6002/6003 go; null (the default) drops them.
    void SetLookBrowser(wxEvtHandler* browser);

    // What a datagram arriving on the answer port means; the first matching
    // beginning wins: "CONF", "ERR_PASS"/"ERR_CONF", "OK_CONF", "OK_NET",
    // "ERR".
    enum class AnswerKind
    {
        LookAnswer, // configuration answer, for the LOOK browser
        Failed,     // VosselFailed
        Applied,    // VosselApplied
        Ignored,
    };
    struct Answer
    {
        AnswerKind kind = AnswerKind::Ignored;
        wxString text;  // the whole datagram, decoded (invalid UTF-8 bytes become U+FFFD)
        wxString field; // what lies between the first and the second "/"
    };
    static Answer ClassifyAnswer(const char* data, size_t size);

    // The command event 6002 that hands the configuration answer `text` to
    // the LOOK browser, with `sender`, the dotted-decimal IPv4 address the
    // datagram came from; and that address back, empty when the event
    // carries none.
    static std::unique_ptr<wxThreadEvent> LookAnswer(const wxString& text, const wxString& sender);
    static wxString LookAnswerSender(const wxThreadEvent& event);

    // Whether a datagram on the request port is a device's error notice
    // (begins with "ERR_PASS" or "ERR_CONF"); everything else there,
    // including the host's own LOOK requests and commands, is not.
    static bool IsErrorNotice(const char* data, size_t size);

private:
    static void* DiscoveryThreadRoutine(void* self);
    void ListenUntilStopped();
    bool StopRequested() const;
    void PauseBeforeRetry() const;
    int WaitMilliseconds(std::chrono::milliseconds wanted) const;
    void ListenOnPair(int answers, int requests);
    void ReceiveAnswer(int socket);
    void ReceiveRequest(int socket);
    void ToLookBrowser(std::unique_ptr<wxThreadEvent> event);
    void SetListening(bool listening);

    const int m_idleSeconds;
    std::atomic<bool> m_stopRequest{false};
    const int m_stopSignal; // eventfd, readable while a stop is requested
    std::atomic<bool> m_ended{false}; // set by the thread as it ends
    bool m_running = false;
    pthread_t m_thread{};
    std::mutex m_listeningLock;
    std::condition_variable m_listeningChanged;
    bool m_listening = false; // under m_listeningLock
    std::mutex m_browserLock;
    wxEvtHandler* m_browser = nullptr;
};
