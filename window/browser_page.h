#pragma once
// The web page around the browser build (window/browser.html): what the program asks of it.

#include <string>

// Full screen through the page's Fullscreen API: into it, or back when already there. The
// browser grants it only shortly after a key press or a click.
void togglePageFullScreen();
bool pageIsFullScreen();
// The machine's pace, as the page shows it beside its Slower and Faster buttons.
void showPagePace(const std::string& text);
// The program has ended: the page says so, and how to start it again.
void showProgramEnded();
// The program could not start: the page says so, with the reason.
void showStartFailure(const char* reason);
