// quillmoor-bare-window [WIDTHxHEIGHT]: opens a window as the game opens its own (the same
// size, style and OpenGL context: depth and stencil buffers, no multisampling, as on a
// software rasterizer, OpenGL 2.1), clears it, presents that one picture and ends.
// scripts/bench times it beside the game's start-up: what no program that opens such a
// window can go below on the machine at hand.
#include <SFML/Graphics/RenderWindow.hpp>

#include <cstdio>

int main(int argc, char** argv)
{
    unsigned width = 800;
    unsigned height = 600;
    if (argc > 1 && std::sscanf(argv[1], "%ux%u", &width, &height) != 2) {
        std::fprintf(stderr, "usage: quillmoor-bare-window [WIDTHxHEIGHT]\n");
        return 2;
    }
    const sf::ContextSettings settings(24, 8, 0, 2, 1);
    sf::RenderWindow window(sf::VideoMode(width, height), "Quillmoor", sf::Style::Default, settings);
    window.clear(sf::Color::Black);
    window.display();
    return 0;
}
