#pragma once

// Where the test PASSWORD.CPL keeps its state, shared with the tests that read it.
namespace vg::test {
inline constexpr const char* PasswordStateKey = "Software\\Vindelgang Tests";
inline constexpr const char* PasswordCallsValue = "VerifyCalls";
inline constexpr const char* PasswordWindowValue = "VerifyWindow";
}  // namespace vg::test
