// The month menu: the list of the twelve months under the title box, opened
// by a fresh left press on the drop button, highlighting the month under
// the pointer, closed by a press elsewhere or by choosing the month shown
// highlighted.
#pragma once

// The opening step, run by respond_mouse while the pointer is on the drop
// button: on a fresh left press saves the region under the list (unless the
// list is open already, whose saved region it keeps) and draws the list
// with no item highlighted. Ends the program with status 1 when the block
// for the saved region cannot be had.
void open_month_list();

// The y of item i's caption in the list (1 for January to 12); the item's
// band is the 12 rows from there.
int month_caption_y(int item);

// The highlight step, run by respond_mouse while the pointer is on the
// month-list area: while the list is open, highlights the item under the
// pointer and makes its month curmonth. Leaves the item found last in this
// opening (0 for none) in mousepos.
void highlight_month_item();

// The dismiss rule: any button with the pointer outside both function boxes
// closes the open list, puts back what lay under it and returns
// activewindow, curmonth and the text style (the 8×8 font at size 1) to
// what they were when the list opened.
void dismiss_month_list();

// The choose rule: the left button alone on an item of the open list closes
// the list, clears the application area and draws the highlighted month.
void choose_month();
