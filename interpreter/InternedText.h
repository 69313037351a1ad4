// The texts of trace entries and of the names they are matched with, each held once in the
// process and known by a small number: the search compares numbers, never texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// A text's number; equal numbers stand for equal texts, and the other way round.
enum class TextId : std::uint32_t {};

/// The number of the text, given to it the first time it is asked for.
TextId internText(std::string_view text);
/// The hash the table files a text by; word by word, for the short texts of trace entries.
std::uint64_t textHash(std::string_view text);
/// The text itself; the reference stays valid until the process ends.
const std::string& textOf(TextId id);

/// A named event trace: its entries by the numbers of their texts.
using EventTrace = std::vector<TextId>;

EventTrace internAll(const std::vector<std::string>& texts);
std::vector<std::string> textsOf(const EventTrace& trace);
