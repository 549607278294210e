// Collects the game's log lines for the duration of a scope, so a test can tell what was said.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/Debug.h"

class LogCapture {
public:
    LogCapture() {
        previous_ = Debug::SetSink([this](LogLevel l, std::string_view m) {
            lines.emplace_back(m);
            levels.push_back(l);
        });
    }
    ~LogCapture() { Debug::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;
    std::vector<LogLevel> levels;
    bool Contains(std::string_view needle) const { return Count(needle) > 0; }
    int Count(std::string_view needle) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(needle) != std::string::npos ? 1 : 0;
        return n;
    }

private:
    Debug::Sink previous_;
};
