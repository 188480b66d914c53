/* The yardstick for the cost of starting a process at all: a C program that
 * starts and ends. "ostrel /R" without a display is timed against it. */
int main(void) { return 0; }
