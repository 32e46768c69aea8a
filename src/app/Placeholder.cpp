// Defines one global integer set to zero, and nothing else.
int placeholder_app = 0;
