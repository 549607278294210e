/*
 * Sends each message to the installed sink, or to stderr with a level tag when there is none.
 */
#include "engine/Debug.h"

#include <cstdio>

namespace {
Debug::Sink& CurrentSink() {
    static Debug::Sink sink;
    return sink;
}
bool quietInfo = false;
}  // namespace

void Debug::Write(LogLevel level, std::string_view message) {
    if (auto& s = CurrentSink()) {
        s(level, message);
        return;
    }
    // Reached only without a sink, so a sink still receives Info lines in quiet mode.
    if (level == LogLevel::Info && quietInfo) return;
    const char* tag = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warn] " : "";
    // A string_view need not end in a null character, so its length bounds the print.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
}

void Debug::Log(std::string_view m) {
    Write(LogLevel::Info, m);
}
void Debug::LogWarning(std::string_view m) {
    Write(LogLevel::Warning, m);
}
void Debug::LogError(std::string_view m) {
    Write(LogLevel::Error, m);
}

Debug::Sink Debug::SetSink(Sink sink) {
    Sink prev = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return prev;
}

void Debug::SetQuiet(bool quiet) {
    quietInfo = quiet;
}
