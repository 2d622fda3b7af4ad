#pragma once
// How deep a JSON text nests its arrays and objects, counted before the JSON library
// reads it. The library refuses a text past its own limit by throwing, and where the
// program cannot catch (the browser build is made without exception catching) that
// throw would end the game at every start that meets the text. Readers refuse a text
// deeper than kMostJsonNesting in words instead; nothing the game stores nests past 3.
namespace engine {

constexpr int kMostJsonNesting = 100;

// The deepest nesting of '[' and '{' outside strings and comments, which both readers
// accept ("//" to the end of the line, "/* */"): 0 for a bare value, 1 for "[1]". A
// quote or a bracket inside a comment is part of the comment, as the readers see it. A
// closing bracket without its opening one counts as nothing.
int jsonNestingDepth(const char* begin, const char* end);

}  // namespace engine
