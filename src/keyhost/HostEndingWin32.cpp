#include "HostEnding.h"
#include "Message.h"

#include <cstdio>

namespace {

// Exception codes a crashing driver leaves, named as their documentation names them.
struct ExceptionName
{
    std::uint32_t code;
    MessageId name;
};
constexpr std::uint32_t kBreakpoint = 0x80000003;
constexpr ExceptionName kExceptionNames[] = {
    {kBreakpoint, MessageId::ExceptionBreakpoint},
    {0xC0000005, MessageId::ExceptionAccessViolation},
    {0xC000001D, MessageId::ExceptionIllegalInstruction},
    {0xC0000094, MessageId::ExceptionIntegerDivideByZero},
    {0xC0000096, MessageId::ExceptionPrivilegedInstruction},
    {0xC00000FD, MessageId::ExceptionStackOverflow},
    {0xC0000135, MessageId::ExceptionDllNotFound},
    {0xC0000142, MessageId::ExceptionDllInitFailed},
    {0xC0000374, MessageId::ExceptionHeapCorruption},
    {0xC0000409, MessageId::ExceptionStackBufferOverrun},
};

} // namespace

// Exit codes from 0xC0000000 up are the codes of errors and exceptions, never a status that a
// program chooses.
std::string describeExitCode(std::uint32_t code, Language language)
{
    if (code < 0xC0000000 && code != kBreakpoint)
        return message(MessageId::HostEndedStatus, language, {std::to_string(code)});
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
    for (const ExceptionName& known : kExceptionNames) {
        if (known.code == code)
            return message(MessageId::HostEndedException, language,
                           {hex, message(known.name, language)});
    }
    return message(MessageId::HostEndedUnnamedException, language, {hex});
}
