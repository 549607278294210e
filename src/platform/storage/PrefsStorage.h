// Opening the platform's durable prefs store: a SQLite file natively, the browser's
// localStorage on the web.
#pragma once
#include <memory>
#include <string>

#include "engine/Prefs.h"

// The player's data folder: $XDG_DATA_HOME/rumblox, else ~/.local/share/rumblox; empty on the
// web. The app lets a --data-dir setting choose another folder.
std::string DefaultDataFolder();

// Opens the durable store in `folder` (created when missing; ignored on the web). When no
// durable store can be had, the reason is logged and an in-memory store comes back: the game
// still runs, nothing is saved this run, and an existing file is left untouched for repair.
std::unique_ptr<IPrefsStore> OpenPrefsStore(const std::string& folder);
