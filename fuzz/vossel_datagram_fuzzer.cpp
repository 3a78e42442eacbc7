// A datagram on the Vossel ports: classification of answers (port 4446) and
// of error notices (port 4445).
#include "core/discovery/VelVossel.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Aborts the run, so the fuzzer records the input that broke a rule as a crash.
bool BeginsWith(const uint8_t* data, size_t size, const char* prefix)
{
    // A datagram shorter than the prefix never matches, so memcmp never reads past `size`.
    const size_t length = std::strlen(prefix);
    return size >= length && std::memcmp(data, prefix, length) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const VelVossel::Answer answer = VelVossel::ClassifyAnswer(bytes, size);
    using Kind = VelVossel::AnswerKind;

    // The field holds no '/', whatever bytes came in.
    Check(answer.field.Find('/') == wxNOT_FOUND);
    Check(answer.text.length() <= size * 3 + 1); // at most one U+FFFD per byte
    // The three prefixes begin with different letters, so at most one branch matches; any other
    // datagram, the empty one included, must be ignored.
    if (BeginsWith(data, size, "CONF"))
        Check(answer.kind == Kind::LookAnswer);
    else if (BeginsWith(data, size, "OK_CONF"))
        Check(answer.kind == Kind::Applied);
    else if (BeginsWith(data, size, "ERR"))
        Check(answer.kind == Kind::Failed);
    else
        Check(answer.kind == Kind::Ignored);

    // A datagram taken as an error notice must also classify as Failed.
    if (VelVossel::IsErrorNotice(bytes, size))
        Check(answer.kind == Kind::Failed);
    return 0;
}
