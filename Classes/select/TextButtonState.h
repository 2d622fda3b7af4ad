#pragma once
// Which picture a level button shows.
typedef int TextButtonState;

constexpr TextButtonState kTextButtonStateUnlocked = 0;
constexpr TextButtonState kTextButtonStateLocked = 1;
