/*
 * Process exit codes; a run without arguments ends with ExitUsage.
 */
#pragma once

namespace sondrel {

constexpr int ExitSuccess = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

} // namespace sondrel
