/*
 * Catches what Qt logs while the application object is being built and, if Qt gives up, turns it
 * into one readable line. The guard's constructor puts HoldPlatformMessages in place of the
 * current handler. That function stores platform messages in a list, passes others straight on,
 * and answers a fatal one by printing PlatformFailureLine's result and exiting. If start-up
 * succeeds, the destructor restores the old handler and replays the list through it. The handler
 * is a plain function, so list and old handler are shared file-wide variables, and two guards must
 * not overlap.
 */
#include "platform_start.h"

#include <QString>

#include <unistd.h>

#include <cstdio>
#include <regex>
#include <utility>

namespace clutchcast::app {

namespace {

constexpr int kExitFailure = 1;
constexpr std::string_view kHint = "start Clutchcast from a desktop session, or under xvfb-run";

QtMessageHandler previousHandler = nullptr;
std::vector<TStartUpMessage> heldMessages;

bool IsPlatformCategory(const char* category)
{
    // The prefix is seven characters long; substr shortens itself for a shorter category. Null is
    // tested first because a string_view cannot be built from it.
    return category != nullptr && std::string_view(category).substr(0, 7) == "qt.qpa.";
}

// The first group of pattern in text, or nothing.
bool Find(const std::string& text, const std::regex& pattern, std::string& group)
{
    std::smatch match;
    if (!std::regex_search(text, match, pattern)) {
        return false;
    }
    // The group may be empty on a match, so success is reported separately; without a match it
    // keeps its old value.
    group = match[1].str();
    return true;
}

void HoldPlatformMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        const std::string line = PlatformFailureLine(heldMessages, text.toStdString()) + "\n";
        // Qt aborts once this handler returns; _exit leaves no core dump and
        // runs no destructors of the half-built application.
        (void)!write(STDERR_FILENO, line.data(), line.size());
        _exit(kExitFailure);
    }
    if (IsPlatformCategory(context.category)) {
        // The strings are copied, so the replay does not depend on pointers that belong to the
        // logging call.
        heldMessages.push_back({type, context.category, text.toStdString()});
        return;
    }
    previousHandler(type, context, text);
}

}  // namespace

std::string PlatformFailureLine(const std::vector<TStartUpMessage>& held, std::string_view fatal)
{
    static const std::regex missingPlugin(R"re(Could not find the Qt platform plugin "([^"]*)")re");
    static const std::regex failedPlugin(R"re(Could not load the Qt platform plugin "([^"]*)")re");
    static const std::regex xDisplay(R"re(could not connect to display ?(.*))re");
    // The last character class drops the closing full stop: "offscreen, xcb." yields "offscreen,
    // xcb".
    static const std::regex available(R"re(Available platform plugins are: ([^\n]*[^.\n]))re");

    std::string plugins;
    const std::string fatalText(fatal);
    const std::string availableNote =
        Find(fatalText, available, plugins) ? " (available: " + plugins + ")" : std::string();

    std::vector<std::string> reasons;
    bool displayFailed = false;
    bool pluginMissing = false;
    // Message order matters: once a display failure is noted, a later load failure of xcb adds
    // nothing. A failed connection to ":5" followed by that failure gives only: cannot open the X
    // display ":5".
    for (const TStartUpMessage& message : held) {
        std::string name;
        if (Find(message.text, missingPlugin, name)) {
            reasons.push_back("there is no platform plugin \"" + name + "\"" + (pluginMissing ? "" : availableNote));
            pluginMissing = true;
        } else if (Find(message.text, xDisplay, name)) {
            reasons.push_back(name.empty() ? "cannot open an X display: DISPLAY is not set"
                                           : "cannot open the X display \"" + name + "\"");
            displayFailed = true;
        } else if (Find(message.text, failedPlugin, name) && !(name == "xcb" && displayFailed)) {
            // The X display's own message, when there was one, said more.
            reasons.push_back("the platform plugin \"" + name + "\" could not start");
            displayFailed = true;
        }
    }
    std::string line = "clutchcast: ";
    if (reasons.empty()) {
        line += "no Qt platform plugin could be started";
        displayFailed = true;
    }
    for (std::size_t i = 0; i < reasons.size(); ++i) {
        line += (i == 0 ? "" : "; ") + reasons[i];
    }
    // A missing plugin alone gets no hint, since a desktop session would not supply it.
    if (displayFailed) {
        line += ": ";
        line += kHint;
    }
    return line;
}

TPlatformStartGuard::TPlatformStartGuard()
{
    heldMessages.clear();
    previousHandler = qInstallMessageHandler(HoldPlatformMessages);
}

TPlatformStartGuard::~TPlatformStartGuard()
{
    // Restored before the replay, so that anything logged from here on is no longer held.
    qInstallMessageHandler(previousHandler);
    std::vector<TStartUpMessage> held = std::exchange(heldMessages, {});
    for (const TStartUpMessage& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        previousHandler(message.type, context, QString::fromStdString(message.text));
    }
}

}  // namespace clutchcast::app
