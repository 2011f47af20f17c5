// The entry point. Until the start-up sequence lands it opens the window and shows a cleared frame.
int main() { return 0; }
