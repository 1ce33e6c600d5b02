#pragma once

// Resource identifiers shared by the resource scripts and the Win32 view: plain macros, because
// the resource compiler reads this file too. The controls' identifiers are the controller's
// ControlId values (app/controller/DialogControls.h); the dialog script spells them as numbers.

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_LUMERIDAN_DIALOG 102
// "Say it now keys", opened from the window's system menu by IDM_ASK_SHORTCUT (below the
// masked range of the About item).
#define IDD_ASK_SHORTCUT 103
#define IDM_ASK_SHORTCUT 32
#define IDR_MAINFRAME 128
// The SimConnect assembly versions, kept out of the process manifest (see SimConnectAssembly.h);
// only the 32-bit program carries them.
#define IDR_SIMCONNECT_MANIFEST_61259 201
#define IDR_SIMCONNECT_MANIFEST_61242 202
#define IDR_SIMCONNECT_MANIFEST_60905 203
// The Win32 dialog's own controls beyond the controller's: the output switches, the web page's
// box, address and links, the last notice, the last line, the history and the radar.
#define IDC_OUTPUT_SIMULATOR 1101
#define IDC_OUTPUT_SPEAK 1102
#define IDC_OUTPUT_OVERLAY 1103
#define IDC_OVERLAY_PLACE 1104
#define IDC_LAST_LINE 1105
#define IDC_HISTORY 1106
#define IDC_RADAR 1107
#define IDC_OUTPUT_FLIGHT_LOG 1108
#define IDC_OPEN_FLIGHTS 1109
#define IDC_OUTPUT_WEB_PAGE 1110
#define IDC_WEB_ADDRESS 1111
#define IDC_WEB_LINK 1112
#define IDC_NOTICE 1120
// Starting with the simulators found (their exe.xml), and ending when the simulator quits.
#define IDC_START_WITH_SIMULATORS 1130
#define IDC_CLOSE_WITH_SIMULATOR 1131
// The joystick button that asks for a line: its name, learning it, and clearing it.
#define IDC_ASK_BUTTON_NAME 1150
#define IDC_ASK_BUTTON_LEARN 1151
#define IDC_ASK_BUTTON_CLEAR 1152
// In "Say it now keys": the keys that ask for a line from anywhere (a hot key control), and the
// button that clears them.
#define IDC_ASK_SHORTCUT 1140
#define IDC_CLEAR_SHORTCUT 1141
