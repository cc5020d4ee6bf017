#pragma once
// Level numbers as people type and read them: the first level is 1. Inside the game a level
// is its 0-based index in the level list; the conversion happens here, once, on the way in.

#include <string>
#include <vector>

namespace app {

/// Levels the content's level list holds; 0 when it cannot be read.
int LevelCount(const std::string& contentDir);

/// Why `number` is no level of a game with `count` levels (empty when it is one). With
/// `count` 0 (the list unreadable) any number from 1 passes; the start then says why it fails.
std::string CheckLevelNumber(int number, int count);

/// A --level value: a number from 1 to `count`, as the 0-based index. False with `error`.
bool ParseLevelNumber(const std::string& text, int count, int& index, std::string& error);

/// A --levels value: "all", or numbers from 1 to `count` separated by commas ("1,3"), as
/// 0-based indices in the order given. False with `error`.
bool ParseLevelList(const std::string& text, int count, std::vector<int>& indices, bool& all,
                    std::string& error);

}  // namespace app
