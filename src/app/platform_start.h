#pragma once
// Qt ends a program whose platform cannot start (an X display that does not
// answer, a platform plugin that does not exist) with several lines about
// reinstalling and an abort. While a TPlatformStartGuard lives, the
// platform's start-up messages are held back; should Qt give up, one line
// naming what could not be opened goes to stderr and the program exits with
// status 1, without a core dump. Once the application object stands, the
// guard's end passes the held messages on as Qt would have shown them.

#include <QtGlobal>

#include <string>
#include <string_view>
#include <vector>

namespace clutchcast::app {

// A platform message held back during start-up.
struct TStartUpMessage {
    QtMsgType type = QtWarningMsg;
    std::string category;
    std::string text;
};

// The one line (without its newline) that says why the platform could not
// start, from the held messages and the text of Qt's fatal message.
[[nodiscard]] std::string PlatformFailureLine(const std::vector<TStartUpMessage>& held, std::string_view fatal);

class TPlatformStartGuard {
public:
    TPlatformStartGuard();
    ~TPlatformStartGuard();
    TPlatformStartGuard(const TPlatformStartGuard&) = delete;
    TPlatformStartGuard& operator=(const TPlatformStartGuard&) = delete;
};

}  // namespace clutchcast::app
