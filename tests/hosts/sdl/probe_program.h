// The probe program that proves the SDL host without the calendar; see
// probe_program.cpp for what it draws and prints.
#pragma once

int probe_program();
