#pragma once

// The mount table names folders by their real path, with every symbolic
// link resolved; mount folders are built from HOME. A HOME reached through
// a link would never match, so the program makes HOME canonical once, at
// start-up, before any thread reads the environment.
class HomeFolder
{
public:
    // Replaces HOME by its real path; leaves it as it is when it cannot be
    // resolved (or is not set).
    static void MakeCanonical();
};
