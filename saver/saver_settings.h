// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The screen saver's settings on Windows: kept in the user's registry as the options' text
// (saverArguments), set in a small dialog. One implementation: saver_settings_windows.cpp.

#include "saver_options.h"

#include <string>

// The kept settings' text; empty when none were kept.
std::string readSaverSettings();
// Keeps the settings' text; false when the registry refuses.
bool writeSaverSettings(const std::string& arguments);
// The settings the user chose in the dialog, starting from `current`; empty when cancelled.
std::optional<SaverOptions> askSaverSettings(const SaverOptions& current);
// Splits a settings text at its blanks.
std::vector<std::string> settingsWords(const std::string& text);
