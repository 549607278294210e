#pragma once
#include <string>

// Reads the bound framebuffer (w x h pixels) and writes it as a PNG, top row first.
// Returns false (and logs why) when the file cannot be written.
bool WriteFramebufferPng(const std::string& path, int width, int height);
