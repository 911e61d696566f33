#pragma once

class Form1;

// The planner's figures at a plan's size, in the calculator's child: the
// harness runs it with 500 groups (the file's limit) and with the first of
// them alone, and sets the two against each other. "plan G N" opens the
// planner from the calculator's menu, writes a plan of G varied groups to a
// file and then says, one line each time:
//
//   open_ms    N times from an empty plan: the file given to the planner
//              (Form4::openFile, what Apri and the command line do) until
//              the window is repainted;
//   edit_ms    N times: Return in a cell's editor, with a new LED count
//              typed, until the window is repainted;
//   undo_ms    after each edit, Ctrl+Z in the table until repainted;
//   dialog_ms  after each open_ms: the same through Apri, its dialog
//              answered with the file, until repainted;
//   key_ms     N times: one key typed in the supply's voltage, replacing its
//              last digit (12 V and 13 V in turn), until repainted;
//   hours_ms   the same in "Ore per sera" (4 and 5 hours in turn);
//   pdf_ms     a few times: Salva PDF with the path answered, until the
//              file is written, and pdf_bytes, its size.
//
// The keys go through the X server as the other figures' do. Returns the
// exit status.
int runPlannerProbe(Form1& calculator, int groups, int times);

// "planfile G PATH" writes the plan of G varied groups; "planstart PATH" then
// starts as the program does with that plan on its command line and says
// painted_ns once the planner is painted with it.
int writePlannedFile(int groups, const char* path);
int runPlannerStart(Form1& calculator, const char* path);
