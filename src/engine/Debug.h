#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

// The debug log. By default it writes to stderr; tests install a capture sink.
class Debug {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // Replaces the sink; returns the previous one. An empty sink restores stderr.
    static Sink SetSink(Sink sink);
    static void SetQuiet(bool quiet);  // drop Info lines (tools that print JSON on stdout)
};
