#pragma once

// Names the program to Qt and the desktop (application name, desktop entry,
// window icon), before its first window is made.
void identifyApplication();
