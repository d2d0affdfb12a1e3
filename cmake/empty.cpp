// Placeholder source for a library folder that holds headers only.
