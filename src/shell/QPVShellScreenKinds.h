#pragma once
// The screens of the shell's own module (home grid and settings) in the table
// of screen kinds. A kind already registered (a test's stand-in) stays.
void QPVRegisterShellScreens();
