#pragma once
// Reads the recipe language described in docs/sound-recipes.md.

#include <stdexcept>
#include <string>
#include <string_view>

#include "sfxgen/Recipe.h"

namespace sfxgen {

class RecipeError : public std::runtime_error {
public:
    RecipeError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line), message_(message) {}
    int line() const { return line_; }
    const std::string& message() const { return message_; }  // without the line prefix

private:
    int line_;
    std::string message_;
};

Recipe parseRecipe(std::string_view text);  // throws RecipeError

}  // namespace sfxgen
