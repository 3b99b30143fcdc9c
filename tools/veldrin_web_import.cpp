/*
 * Starts veldrin_main on the web host with add_notes_file, where the page's own module passes
 * null.
 */
#include "app/veldrin.h"
#include "calendar/notesmerge.h"
#include "hosts/web/web_main.h"

int main() { hosts::web::web_main(veldrin_main, add_notes_file); }
