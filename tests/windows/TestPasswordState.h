#pragma once

// Where the test PASSWORD.CPL keeps its state, shared with the tests that read it.
namespace vg::test {
inline constexpr const char* PasswordStateKey = "Software\\Vindelgang Tests";
inline constexpr const char* PasswordCallsValue = "VerifyCalls";
inline constexpr const char* PasswordWindowValue = "VerifyWindow";
// When this value is 1, every password given is wrong.
inline constexpr const char* PasswordRefuseAllValue = "RefuseAll";
}  // namespace vg::test
