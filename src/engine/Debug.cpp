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
    if (level == LogLevel::Info && quietInfo) return;
    const char* tag = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warn] " : "";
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

LogCapture::LogCapture() {
    previous_ = Debug::SetSink([this](LogLevel l, std::string_view m) {
        lines.emplace_back(m);
        levels.push_back(l);
    });
}

LogCapture::~LogCapture() {
    Debug::SetSink(std::move(previous_));
}

bool LogCapture::Contains(std::string_view needle) const {
    return Count(needle) > 0;
}

int LogCapture::Count(std::string_view needle) const {
    int n = 0;
    for (auto& l : lines) n += l.find(needle) != std::string::npos ? 1 : 0;
    return n;
}
