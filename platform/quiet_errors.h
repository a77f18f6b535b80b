#pragma once

#include <SFML/System/Err.hpp>

#include <streambuf>

// Keeps the window and sound library's own diagnostics off standard error while it lives,
// where the game reports the same problem in its own words (or where it is no problem:
// a virtual display that cannot sync to a refresh).
class QuietLibraryErrors {
public:
    QuietLibraryErrors() : saved(sf::err().rdbuf(nullptr)) {}
    ~QuietLibraryErrors()
    {
        sf::err().clear();
        sf::err().rdbuf(saved);
    }
    QuietLibraryErrors(const QuietLibraryErrors&) = delete;
    QuietLibraryErrors& operator=(const QuietLibraryErrors&) = delete;

private:
    std::streambuf* saved;
};
