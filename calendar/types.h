// The calendar's types: the year, its months, their day records and the
// day pages with their text lines.
#pragma once

#include <cstdint>

// One text line of a day page.
struct ttyp {
  char* ttext;
};
typedef ttyp text_typ;

// One day page: 50 lines from the top.
struct pagetyp {
  text_typ line[50];
  char date[30];
};
typedef pagetyp ppage;

// One day record.
struct daypagestruct {
  ppage* page;
  int16_t active;
  int16_t numpages;
};
typedef daypagestruct daypg_typ;

// One month: its day records, the weekday index of its first day
// (0 Monday to 6 Sunday) and its number of days.
struct monthstruct {
  daypg_typ day[31];
  int16_t start;
  int16_t numdays;
};
typedef monthstruct month_typ;

// The whole year, month 0 January to 11 December.
struct calendarstruct {
  const char* header;
  month_typ month[12];
};
typedef calendarstruct calendar_typ;
typedef calendarstruct* pcaltyp;
