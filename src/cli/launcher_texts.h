#pragma once

#include <string_view>

namespace sondrel {

// What the sondrel-cli program answers without loading the command line's library, written at
// build time by the command line's own help printer.
extern const std::string_view HelpText;
extern const std::string_view MissingCommandText;

} // namespace sondrel
