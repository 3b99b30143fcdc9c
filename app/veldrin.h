// The calendar program's entry: what its main did, as a function the hosts
// and the tests can call. Returns the exit status.
#pragma once

int veldrin_main();
