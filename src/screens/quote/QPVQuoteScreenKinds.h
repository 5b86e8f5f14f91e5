#pragma once
// The quote screens in the table of screen kinds, and the class operations
// the dispatcher asks of them. A kind already registered (a test's stand-in)
// stays, and so does a hook already installed.
void QPVRegisterQuoteScreens();
