#pragma once

// Help pages asked for by the settings dialogs. The dialogs do not know the help windows: they
// say which page they want (HelpRequested) and whoever opened them shows it.
inline constexpr int HelpPageCodePage = 1;
inline constexpr int HelpPageSettings = 4;
