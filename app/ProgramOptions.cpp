/*
 * Turns the command line into a ParseOutcome using CLI11. Most options are bound straight to
 * fields of the outcome, the size and the seed are taken as text and converted afterwards, and
 * then the combinations of options are checked. The refusals are thrown as CLI11 errors inside one
 * try block, so bad values and bad combinations end in the same handler. Only a parse that gets
 * past all of it sets run.
 */
#include "app/ProgramOptions.h"

#include <charconv>
#include <cmath>

#include <CLI/CLI.hpp>

namespace gw::app {

namespace {

// Both numbers must fill their whole side of the first x: 1280x720 gives 1280 and 720, while
// 1280x720p and 1x2x3 stop early and are refused. Each side must be 64 to 16384. The width may
// already be changed when this returns false, so the caller must not use it then.
bool ParseSize(const std::string& text, int& width, int& height) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto w = std::from_chars(begin, begin + x, width);
    auto h = std::from_chars(begin + x + 1, end, height);
    return w.ec == std::errc() && w.ptr == begin + x && h.ec == std::errc() && h.ptr == end &&
           width >= 64 && height >= 64 && width <= 16384 && height <= 16384;
}

}  // namespace

ParseOutcome ParseProgramOptions(int argc, const char* const* argv, std::ostream& out,
                                 std::ostream& err) {
    ParseOutcome outcome;
    // Options that are not given keep the defaults set in ProgramOptions.
    ProgramOptions& o = outcome.options;

    CLI::App cli{"Gatewarden: hold the checkpoint of a walled base during an outbreak.",
                 kProgramName};
    cli.set_version_flag("--version", std::string(kProgramName) + " " + kProgramVersion);
    std::string size;
    std::string seedText;
    cli.add_flag("--headless", o.headless, "No window, no audio device, no GPU; fixed frame time");
    cli.add_option("--script", o.script,
                   "With --headless: run automation commands from FILE (- for stdin), then exit "
                   "(with --windowed: watch them run; screenshot FILE.png saves a frame)")
        ->type_name("FILE");
    auto* autoplay = cli.add_flag(
        "--autoplay", o.autoplay,
        "With --headless: the built-in bot plays --days days (with --windowed: watch it play)");
    cli.add_option("--days", o.days, "Days the bot plays (with --autoplay)")
        ->type_name("N")
        ->check(CLI::Range(1, 100000));
    cli.add_option("--bot", o.bot, "The bot's temperament (with --autoplay; default careful)")
        ->type_name("careful|hasty|careless")
        ->check(CLI::IsMember({"careful", "hasty", "careless"}));
    cli.add_option("--data-dir", o.dataDir, "Where Save.txt and the preferences file live")
        ->type_name("DIR");
    cli.add_option("--seed", seedText, "Seeds the game's random generator")->type_name("N");
    cli.add_option("--dt", o.frameTime, "Headless frame time in seconds (default 1/60)")
        ->type_name("S")
        ->check(CLI::Range(0.0001, 1.0));
    cli.add_flag("--windowed", o.windowed,
                 "Open a window even when full screen was chosen in the settings");
    cli.add_option("--size", size, "Window size")->type_name("WxH");
    cli.add_option("--scene", o.scene, "Start at this scene file instead of the boot scene")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    cli.add_flag("--verbose", o.verbose, "Debug log lines on stderr (else warnings and errors only)");
    (void)autoplay;

    try {
        cli.parse(argc, argv);
        // from_chars into an unsigned type takes no sign, so -1 is refused, as are 12abc (text
        // left over) and a number past 64 bits.
        if (!seedText.empty()) {
            std::uint64_t seed = 0;
            auto [end, ec] =
                std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
            if (ec != std::errc() || end != seedText.data() + seedText.size())
                throw CLI::ValidationError(
                    "--seed", "expected a whole number from 0 up, got '" + seedText + "'");
            o.seed = seed;
        }
        // NaN compares false with both ends of a range, so it needs its own test.
        if (!std::isfinite(o.frameTime))
            throw CLI::ValidationError("--dt", "must be a number of seconds");
        if (!size.empty() && !ParseSize(size, o.width, o.height))
            throw CLI::ValidationError("--size", "expected WxH, e.g. 1280x720, got '" + size + "'");
        o.sizeGiven = !size.empty();
        if (!o.script.empty() && !o.headless && !o.windowed)
            throw CLI::ValidationError("--script", "needs --headless (or --windowed to watch it)");
        if (o.autoplay && !o.headless && !o.windowed)
            throw CLI::ValidationError("--autoplay",
                                       "needs --headless (or --windowed to watch the bot play)");
        if (o.autoplay && !o.script.empty())
            throw CLI::ValidationError("--autoplay", "cannot be combined with --script");
        if (o.windowed && o.headless)
            throw CLI::ValidationError("--windowed", "cannot be combined with --headless");
        // days is 1 by default, so its value cannot show whether the option was given; the count
        // can. The same goes for --bot.
        if (cli.count("--days") > 0 && !o.autoplay)
            throw CLI::ValidationError("--days", "needs --autoplay");
        if (cli.count("--bot") > 0 && !o.autoplay)
            throw CLI::ValidationError("--bot", "needs --autoplay");
    } catch (const CLI::CallForHelp&) {
        // The help and version requests derive from ParseError in CLI11, so their handlers must
        // stand before the general one, or they would end as usage errors with status 2.
        out << cli.help();
        outcome.exitCode = 0;
        return outcome;
    } catch (const CLI::CallForVersion&) {
        out << kProgramName << " " << kProgramVersion << "\n";
        outcome.exitCode = 0;
        return outcome;
    } catch (const CLI::ParseError& e) {
        err << kProgramName << ": " << e.what() << "\n\n" << cli.help();
        outcome.exitCode = 2;
        return outcome;
    }
    outcome.run = true;
    return outcome;
}

}  // namespace gw::app
