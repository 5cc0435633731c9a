// SPDX-License-Identifier: GPL-3.0-or-later
// The built tovrel-plan, run as a user runs it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "plan/design_file.h"
#include "plan/parts_library.h"
#include "plan/scales.h"
#include "tests/plan/plan_fixtures.h"
#include "tests/plan/temp_folder.h"

// Runs the built program as a child process and compares its exit status, standard output and
// standard error with figures worked out beforehand. RunPlan starts the process, waits for it and
// hands back the three results, and With adds options to a shared list so that a test can vary one
// thing. Tests that need a design or a parts library write it into a TempFolder first and pass its
// path. The expected status is 0 for a result, 2 for refused input and 1 for output that could not
// be written.
extern char** environ;

namespace {

using namespace plan_test;

// The status is the exit code, 128 plus the signal number if a signal ended the program, or -1 if
// it never started. The text in out stays empty when the caller sent standard output to a path of
// its own.
struct ProgramRun {
    int status;
    std::string out;
    std::string err;
};

// Both streams go to files, not pipes, so the child can write any amount while this process just
// waits; a full pipe that nobody reads would block them both. The files vanish with the folder on
// return, so they are read into strings before that.
ProgramRun RunPlan(const std::vector<std::string>& arguments, const std::string& stdoutPath = "") {
    TempFolder folder;
    const std::string out = stdoutPath.empty() ? folder.File("out") : stdoutPath;
    const std::string err = folder.File("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These actions run in the child before the program starts, so this process keeps its own
    // streams. Standard input is not redirected.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> all{TOVREL_PLAN_PROGRAM};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings held by all, so that vector must be complete before this
    // loop and stay unchanged until the spawn. Looping by reference matters: pointers into copies
    // would dangle. The null pointer ends the list, as the program's main expects.
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The result is the error number itself, not -1 with errno. When it is not zero there is no
    // child, so waitpid must not be reached.
    const int spawned = posix_spawn(&pid, TOVREL_PLAN_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return {-1, "", "cannot start " TOVREL_PLAN_PROGRAM};
    int status = 0;
    waitpid(pid, &status, 0);
    // A program ended by signal 11 gives 128 + 11 = 139, as a shell reports it, so a crash cannot
    // pass for one of the expected statuses. A path given by the caller is not read back.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), stdoutPath.empty() ? ReadText(out) : "",
            ReadText(err)};
}

// Two tests drop the last two arguments of this list and put gearing of their own in their place,
// so the list has to end with its gearing option and that option's value.
const std::vector<std::string>& kWorkedExample = kWorkedExampleOptions;
const std::vector<std::string>& kWorkedExampleNoLoad = kWorkedExampleNoLoadOptions;

// The first list is taken by value, so the shared option lists stay as they are. The additions go
// at the end, after the options already there.
std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

TEST(CommandLine, TheWorkedExampleAsATable) {
    const ProgramRun run = RunPlan(kWorkedExample);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // 60 mph is 96,560.64 m/h, and ÷ 76.2 ÷ 60 that is 21.12 m/min for the model. The wheel is
    // 1,397 ÷ 76.2 = 18.333 mm, 57.6 mm round, so it turns 366.7 times a minute, and 9,800 ÷ 366.7
    // gives the ideal 26.73. At 40 : 1 the loco reaches 26.725 ÷ 40 = 66.8 % of the target. The
    // throttle rows are shares of that speed: 50 % of 14.11 is 7.06.
    EXPECT_EQ(run.out, R"out(Scale      4mm (1:76.2); NEM 661 class H0: up to 30 % over the target
Wheel      18.33 mm (prototype 4ft 7in = 1397 mm)
Target     60 mph = 96.56 km/h
Motor      9,800 rpm at top speed
Gearing    40.00 : 1

             ratio  m/min   mph  km/h  % of target  NEM 661
ideal    26.73 : 1  21.12  60.0  96.6        100.0  within
gearing  40.00 : 1  14.11  40.1  64.5         66.8  slow

Speed against throttle at 40.00 : 1 (motor speed taken as proportional to voltage)
throttle %  m/min   mph  km/h
         0   0.00   0.0   0.0
         5   0.71   2.0   3.2
        10   1.41   4.0   6.5
        15   2.12   6.0   9.7
        20   2.82   8.0  12.9
        25   3.53  10.0  16.1
        30   4.23  12.0  19.4
        35   4.94  14.0  22.6
        40   5.64  16.0  25.8
        45   6.35  18.0  29.0
        50   7.06  20.0  32.3
        55   7.76  22.0  35.5
        60   8.47  24.1  38.7
        65   9.17  26.1  41.9
        70   9.88  28.1  45.2
        75  10.58  30.1  48.4
        80  11.29  32.1  51.6
        85  11.99  34.1  54.8
        90  12.70  36.1  58.1
        95  13.41  38.1  61.3
       100  14.11  40.1  64.5
)out");
}

TEST(CommandLine, TheLocosNameHeadsTheTable) {
    TempFolder folder;
    const std::string design = folder.File("jinty.tovrelplan");
    PlanInputs named = WorkedExample();
    // Line breaks become spaces; a control character is shown, not sent to the terminal.
    named.name = "Jinty 3F\n0-6-0T \x1B[31mred";
    named.notes = "not in the table";
    WriteDesignFile(design, named);
    const ProgramRun run = RunPlan({design});
    EXPECT_EQ(run.status, 0) << run.err;
    // Searching backwards from position 0 can match only at the very start, so this is a test of
    // how the output begins: the name on the first line, a blank line, then the usual table. The
    // doubled backslash means that the four visible characters \x1B are expected in place of the
    // one control byte.
    EXPECT_EQ(run.out.rfind("Jinty 3F 0-6-0T \\x1B[31mred\n\nScale      4mm (1:76.2)", 0), 0u) << run.out;
    EXPECT_EQ(run.out.find("not in the table"), std::string::npos);
}

TEST(CommandLine, TheNoLoadMotorSaysItIsTakenAsProportionalToVoltage) {
    const ProgramRun run = RunPlan(kWorkedExampleNoLoad);
    EXPECT_EQ(run.status, 0);
    // The motor is planned at 75 % of its no-load speed: 9,800 × 0.75 = 7,350 rpm. The ideal ratio
    // falls by the same share, 26.725 × 0.75 = 20.04, and 40 : 1 gives 20.044 ÷ 40 = 50.1 % of the
    // target.
    EXPECT_NE(run.out.find("Motor      7,350 rpm at top speed: 75 % of 9,800 rpm no-load at 12 V, on 12 V\n"
                           "           (motor speed taken as proportional to voltage)\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("ideal    20.04 : 1  21.12  60.0  96.6        100.0  within\n"
                           "gearing  40.00 : 1  10.58  30.1  48.4         50.1  slow\n"),
              std::string::npos)
        << run.out;
    // With a supply voltage known, the second table runs over volts instead of throttle per cent.
    // Its last row, at the full 12 V, has to agree with the gearing row above.
    EXPECT_NE(run.out.find("Speed against supply voltage at 40.00 : 1"), std::string::npos);
    EXPECT_NE(run.out.find("\nvolts  m/min   mph  km/h\n 0.00   0.00   0.0   0.0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n12.00  10.58  30.1  48.4\n"), std::string::npos) << run.out;
}

TEST(CommandLine, CsvWithThreeDecimalsAndARowPerRatio) {
    ProgramRun run = RunPlan(With(kWorkedExample, {"--csv"}));
    EXPECT_EQ(run.status, 0);
    // The sections are separated by a blank line. Results are rounded to three decimals, but the
    // inputs are echoed with the digits they need, 76.2 and not 76.200, so that the plan can be
    // worked again from them. A motor given by its top speed gets no headroom section.
    EXPECT_EQ(run.out,
              "kind,ratio,model_m_min,scale_mph,scale_kmh,percent_of_target,nem661\n"
              "ideal,26.725,21.120,60.000,96.561,100.000,within\n"
              "gearing,40.000,14.111,40.088,64.515,66.813,slow\n"
              "\n"
              "input,value,unit\n"
              "scale.custom,76.2,1:x\n"
              "wheel.prototypeFeet,4,ft\n"
              "wheel.prototypeInches,7,in\n"
              "target.value,60,mph\n"
              "motor.topRpm,9800,rpm\n"
              "gearing.ratio,40,: 1\n"
              "speedUnit,mph,\n");
    run = RunPlan(With(kWorkedExampleNoLoad, {"--csv", "--ratios", "20,15.5,13"}));
    EXPECT_EQ(run.status, 0);
    // The ratios on offer fall on both sides of the band's upper edge, 130 % of the target: 20.044
    // ÷ 15.5 = 129.3 % is within, 20.044 ÷ 13 = 154.2 % is fast. They keep the order in which they
    // were given, and the inputs count them from 0. The headroom section at the end is worked for
    // the design's own 40 : 1, not for the offers.
    EXPECT_EQ(run.out,
              "kind,ratio,model_m_min,scale_mph,scale_kmh,percent_of_target,nem661\n"
              "ideal,20.044,21.120,60.000,96.561,100.000,within\n"
              "gearing,40.000,10.583,30.066,48.387,50.110,slow\n"
              "offer,20.000,21.166,60.132,96.773,100.220,within\n"
              "offer,15.500,27.312,77.590,124.869,129.316,within\n"
              "offer,13.000,32.564,92.511,148.882,154.185,fast\n"
              "\n"
              "input,value,unit\n"
              "scale.custom,76.2,1:x\n"
              "wheel.prototypeFeet,4,ft\n"
              "wheel.prototypeInches,7,in\n"
              "target.value,60,mph\n"
              "motor.noLoadRpm,9800,rpm\n"
              "motor.ratedVolts,12,V\n"
              "motor.sharePercent,75,%\n"
              "gearing.ratio,40,: 1\n"
              "offers[0],20,: 1\n"
              "offers[1],15.5,: 1\n"
              "offers[2],13,: 1\n"
              "speedUnit,mph,\n"
              "\n"
              // At p % of 60 mph the motor turns 211.2 × p ÷ (π × 18.3333) × 40 rpm,
              // against 9,800 rpm no-load: green to 75 %, amber to 100 %.
              "percent_of_target,scale_speed,motor_rpm,percent_of_no_load,zone\n"
              "10,6.000,1466.772,14.967,green\n"
              "20,12.000,2933.544,29.934,green\n"
              "30,18.000,4400.316,44.901,green\n"
              "40,24.000,5867.088,59.868,green\n"
              "50,30.000,7333.860,74.835,green\n"
              "60,36.000,8800.632,89.802,amber\n"
              "70,42.000,10267.404,104.769,red\n"
              "80,48.000,11734.176,119.736,red\n"
              "90,54.000,13200.948,134.704,red\n"
              "100,60.000,14667.720,149.671,red\n"
              "110,66.000,16134.492,164.638,red\n"
              "120,72.000,17601.263,179.605,red\n");
}

// The loco's name and notes in the inputs' section: quoted where they hold a
// comma, a quote or a line break, quotes doubled.
TEST(CommandLine, CsvSaysWhatItWasWorkedFrom) {
    TempFolder folder;
    const std::string path = folder.File("named.tovrelplan");
    PlanInputs design = WorkedExample();
    design.name = "Jinty \"3F\", LMS";
    design.notes = "line one\nline two";
    design.offers = {30};
    WriteDesignFile(path, design);
    const ProgramRun run = RunPlan({path, "--csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The first blank line ends the results, and adding 2 steps over both of its newlines to the
    // start of the inputs. The break inside the notes is a single newline and comes later, so it
    // cannot be taken for the end of a section.
    const std::string inputs = run.out.substr(run.out.find("\n\n") + 2);
    // The design holds one of the listed scales, so the row is scale with its label; the worked
    // example's options give scale.custom with the bare number instead. The loco's own rows come
    // first and stand here only because the design has a name and notes.
    EXPECT_EQ(inputs,
              "input,value,unit\n"
              "name,\"Jinty \"\"3F\"\", LMS\",\n"
              "notes,\"line one\nline two\",\n"
              "scale,4mm (1:76.2),\n"
              "wheel.prototypeFeet,4,ft\n"
              "wheel.prototypeInches,7,in\n"
              "target.value,60,mph\n"
              "motor.topRpm,9800,rpm\n"
              "gearing.ratio,40,: 1\n"
              "offers[0],30,: 1\n"
              "speedUnit,mph,\n");
}

TEST(CommandLine, KilometresPerHourAndAWormTrain) {
    const ProgramRun run = RunPlan({"--scale", "h0", "--wheel-mm", "14", "--target", "96 km/h", "--motor-rpm", "12000",
                                    "--train", "w1:38,12:24", "--csv"});
    EXPECT_EQ(run.status, 0);
    // 96 km/h ÷ 87 is 18.391 m/min, which a 14 mm wheel, 43.98 mm round, covers at 418.1 rpm:
    // 12,000 ÷ 418.1 = 28.698. The train multiplies its stages, 38 × 24 ÷ 12 = 76, so the loco
    // reaches 28.698 ÷ 76 = 37.8 %. The train is quoted for its comma, and the speed unit stays
    // mph although the target came in km/h.
    EXPECT_EQ(run.out,
              "kind,ratio,model_m_min,scale_mph,scale_kmh,percent_of_target,nem661\n"
              "ideal,28.698,18.391,59.652,96.000,100.000,within\n"
              "gearing,76.000,6.945,22.525,36.251,37.761,slow\n"
              "\n"
              "input,value,unit\n"
              "scale,H0 (1:87),\n"
              "wheel.modelMm,14,mm\n"
              "target.value,96,km/h\n"
              "motor.topRpm,12000,rpm\n"
              "gearing.train,\"w1:38,12:24\",\n"
              "speedUnit,mph,\n");
}

// A two-stage train with every size: worm (5 + 0.3 × 26) ÷ 2 = 6.4 mm,
// spur 0.4 × (12 + 20) ÷ 2 = 6.4 mm; the axle gear 0.4 × 22 = 8.8 mm across,
// under 14 − 2 × 1.5 = 11 mm; its root 0.4 × 17.5 = 7 mm, at least the 6 mm
// axle plus 1.
TEST(CommandLine, TheTrainsSizesInTheirOwnSection) {
    const ProgramRun run =
        RunPlan({"--scale",         "h0",    "--wheel-mm",    "14",          "--target",         "96 km/h",
                 "--motor-rpm",     "12000", "--train",       "w1:26,12:20", "--worm-module",    "0.3",
                 "--worm-diameter", "5",     "--spur-module", "0.4",         "--rail-clearance", "1.5",
                 "--axle-mm",       "6",     "--csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string inputs = run.out.substr(run.out.find("\n\n") + 2);
    // The sizes follow the plan's inputs, and what comes of them has a section of its own. Its two
    // centre distances are joined by a semicolon, so that field needs no quotes. The axle check
    // sits on its edge: the root is 7 mm and 6 + 1 = 7 mm is needed, so an equal value has to
    // pass.
    EXPECT_EQ(inputs,
              "input,value,unit\n"
              "scale,H0 (1:87),\n"
              "wheel.modelMm,14,mm\n"
              "target.value,96,km/h\n"
              "motor.topRpm,12000,rpm\n"
              "gearing.train,\"w1:26,12:20\",\n"
              "speedUnit,mph,\n"
              "gearSizes.wormModule,0.3,mm\n"
              "gearSizes.wormPitchDiameterMm,5,mm\n"
              "gearSizes.spurModule,0.4,mm\n"
              "gearSizes.railClearanceMm,1.5,mm\n"
              "gearSizes.axleMm,6,mm\n"
              "\n"
              "train,centre_distances_mm,axle_gear_od_mm,clears_rail,too_small_for_axle\n"
              "\"w1:26,12:20\",6.400;6.400,8.800,yes,no\n");
    // A 7 mm axle leaves too little metal under the teeth.
    const ProgramRun thick = RunPlan({"--scale", "h0", "--wheel-mm", "14", "--target", "96 km/h", "--motor-rpm",
                                      "12000", "--train", "w1:26,12:20", "--spur-module", "0.4", "--axle-mm", "7"});
    EXPECT_NE(thick.out.find("Train      axle gear 8.80 mm across: too small for the axle\n"), std::string::npos)
        << thick.out;
}

// The track's figures, worked by hand. H0 1:87: 1 m in 2.5 s is 24 m/min,
// 400 mm/s; × 87 = 2,088 m/min = 125.28 km/h = 77.845 mph (÷ 1.609344).
// A 60 mph target runs 60 × 1,609,344 ÷ 87 ÷ 60 = 308.35 mm/s: 1 m takes
// 3.2431 s; the limit, 78 mph, 2.4947 s; a run passes from 2.495 s up to
// 3.243 s.
TEST(CommandLine, MeasuredOnTheTrackWithNoPlan) {
    // No wheel, motor or gearing is given: timing a loco over a known length needs no more than
    // the scale, and the target adds the percentages, the CV value and the timing card.
    ProgramRun run =
        RunPlan({"--scale", "h0", "--target", "60mph", "--run", "1m/2.5s", "--timing-card", "1m", "--csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Before rounding, 1 m takes 3.24356 s at 60 mph and 2.49505 s at 78 mph. The card's rows
    // round to the nearest thousandth, 3.244 and 2.495. The passing range rounds inwards, up to
    // 2.496 and down to 3.243, so a time at either end of it still lies within the band. Rounding
    // those two like the rows would put both just outside.
    EXPECT_EQ(run.out,
              "direction,laps,model_m_min,model_mm_s,scale_mph,scale_kmh,percent_of_target,nem661,slowest_scale_mph,"
              "fastest_scale_mph\n"
              "forward,1,24.000,400.000,77.845,125.280,129.742,within,77.845,77.845\n"
              "\n"
              "cv,value\n"
              "5,197\n"  // 255 × 60 ÷ 77.845 = 196.5
              "\n"
              "percent_of_target,scale_mph,scale_kmh,seconds\n"
              "10.000,6.000,9.656,32.436\n"
              "20.000,12.000,19.312,16.218\n"
              "30.000,18.000,28.968,10.812\n"
              "40.000,24.000,38.624,8.109\n"
              "50.000,30.000,48.280,6.487\n"
              "60.000,36.000,57.936,5.406\n"
              "70.000,42.000,67.592,4.634\n"
              "80.000,48.000,77.249,4.054\n"
              "90.000,54.000,86.905,3.604\n"
              "100.000,60.000,96.561,3.244\n"
              "130.000,78.000,125.529,2.495\n"
              "\n"
              "passes_from_seconds,passes_to_seconds\n"
              "2.496,3.243\n");

    // The table: 78.1 mph is fast; the speed table from 1 mph at step 1 with
    // the start level 20: step 1 needs 20 + 235 × 1 ÷ 78.1 = 23.0, step 28
    // 20 + 235 × 60 ÷ 78.1 = 200.5, rounded away from zero 201; CV29 6 with
    // bit 4 is 22.
    run = RunPlan({"--scale", "h0", "--target", "60mph", "--measured", "78.1mph", "--start-level", "20",
                   "--speed-table", "--cv29-in-force", "6"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The 28 steps of the speed table fill CV67 to CV94, so the first and the last stand for the
    // whole table. The factor 235 is 255 less the start level. Bit 4 is worth 16, and 6 + 16 = 22
    // keeps the other bits of CV29. The speed is fast by a hair: 78.1 ÷ 60 = 130.2 %.
    for (const char* line : {"forward  given  24.08  401.3  78.10  125.69        130.2  fast",
                             "CV5     -  not needed: decoders that follow the standard ignore CV5 when the speed table",
                             "CV29   22\n", "CV67   23\n", "CV94  201\n"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    // Both directions, and another loco to match: 128 × 58 ÷ 62 = 119.7.
    run =
        RunPlan({"--scale", "h0", "--target", "60mph", "--measured", "62mph", "--reverse-measured", "58mph", "--csv"});
    // The quicker direction is trimmed down to the slower one, which keeps 128, a factor of one.
    // The search text starts at the section's header, so it also fixes that these two rows come
    // first.
    EXPECT_NE(run.out.find("\ncv,value\n66,120\n95,128\n"), std::string::npos) << run.out;
    run = RunPlan({"--scale", "h0", "--target", "60mph", "--measured", "64mph", "--match", "70mph", "--csv"});
    // Here the quicker loco is the other one, so the value is meant for its decoder and the row is
    // marked with other: in front of the CV number.
    EXPECT_NE(run.out.find("\ncv,value\nother:5,233\n"), std::string::npos) << run.out;  // 255 × 64 ÷ 70 = 233.1
    // Out of reach: 10 + (200 − 10) × 55 ÷ 38 = 285; at CV5 255 the loco
    // would reach 38 × (255 − 10) ÷ (200 − 10) = 49 mph.
    run = RunPlan(
        {"--scale", "h0", "--target", "55mph", "--measured", "38mph", "--cv5-in-force", "200", "--start-level", "10"});
    // A CV holds one byte, so 285 is beyond its highest value, 255. The program has to say so and
    // give the speed that can be reached, not quietly write 255.
    EXPECT_NE(run.out.find("cannot be reached: CV5 would have to be 285; even at full power the loco reaches only "
                           "49 mph; regear or raise the track voltage"),
              std::string::npos)
        << run.out;
}

TEST(CommandLine, BadMeasurementsNameTheirOption) {
    struct Case {
        std::vector<std::string> arguments;
        // Just the part that differs between the cases: the loop puts the program's name in front
        // and the pointer to --help after it.
        std::string message;
    };
    // clang-format off
    const Case cases[] = {
        {{"--scale", "h0", "--run", "1m/0"}, "--run: run 1: must be from 0.001 to 86,400 s"},
        {{"--scale", "h0", "--run", "0m/2.5"}, "--run: run 1: must be from 1 to 100,000 mm"},
        {{"--scale", "h0", "--run", "1m/2.5s", "--run", "2m/5"}, "--run: run 2: must be the same as the first run's, 1,000 mm"},
        {{"--scale", "h0", "--run", "1m/2.5x"}, "--run: \"1m/2.5x\" is not a run like 1m/2.5s or 36in/3.1"},
        {{"--scale", "h0", "--measured", "0mph"}, "--measured: must be from 0.001 to 1,000 mph"},
        {{"--scale", "h0", "--measured", "60"}, "--measured: \"60\" is not a speed like 77.85mph, 125kmh, 24m/min or 400mm/s"},
        {{"--scale", "h0", "--measured", "60mph", "--cv5-in-force", "256"}, "--cv5-in-force: must be from 0 to 255"},
        {{"--scale", "h0", "--measured", "60mph", "--cv5-in-force", "12.5"}, "--cv5-in-force: must be a whole number"},
        {{"--scale", "h0", "--measured", "60mph", "--trims-in-force", "120:300"}, "--trims-in-force: reverse: must be from 0 to 255"},
        {{"--scale", "h0", "--target", "60mph", "--measured", "78mph", "--speed-table", "--step1", "61mph"},
         "--step1: must not be above the target, 60 mph"},
        {{"--scale", "h0", "--measured", "60mph", "--measured-at", "100:40mph", "--measured-at", "200:30mph"},
         "--measured-at: point 2: must be above the speed at the lower level 100, 40 mph"},
        {{"--scale", "h0", "--measured", "60mph", "--start-level", "30", "--measured-at", "20:10mph"},
         "--measured-at: point 1: must be above the start level, 30"},
        {{"--scale", "h0", "--run", "1m/2.5", "--measured", "60mph"}, "--run excludes --measured"},
        {{"--run", "1m/2.5"}, "no scale: give --scale"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ProgramRun run = RunPlan(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        // The whole of standard error is compared, so one mistake has to give one message and
        // nothing besides. Runs and points are counted from 1 in these messages, though the CSV's
        // inputs count from 0.
        EXPECT_EQ(run.err, "tovrel-plan: " + c.message + "\n(tovrel-plan --help lists the options)\n");
    }
}

// A design file keeps what was measured; the plan and the measurements
// come out together, and an option replaces the file's runs.
TEST(CommandLine, MeasurementsFromADesignFile) {
    TempFolder folder;
    const std::string path = folder.File("jinty.tovrelplan");
    PlanInputs design = WorkedExample();
    // The runs are pairs of a length in millimetres and a time in seconds. The times are averaged,
    // not the speeds: 1,000 mm in 3.1 s is 19.35 m/min, while the mean of the two laps' speeds
    // would be 19.375.
    design.measurements.forward = Runs{{1000, 3.0}, {1000, 3.2}};
    WriteDesignFile(path, design);
    ProgramRun run = RunPlan({path});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("ideal    26.73 : 1"), std::string::npos) << run.out;
    // 1 m in the mean of 3.0 and 3.2 s: 19.35 m/min; the laps 20.00 and 18.75.
    EXPECT_NE(run.out.find("forward     2  19.35"), std::string::npos) << run.out;
    run = RunPlan({path, "--run", "1m/2.5", "--csv"});
    // One lap at 24 m/min shows that the option's run took the place of both runs in the file;
    // added to them it would have made three laps and a lower mean.
    EXPECT_NE(run.out.find("\nforward,1,24.000,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nmeasure.forward.runs[0].seconds,2.5,s\n"), std::string::npos) << run.out;
}

// The pulling figures, worked by hand. 150 g·cm through 30 : 1 at 40 % on a
// 2 cm wheel radius: 150 × 30 × 0.4 ÷ 2 = 900 g; 2,000 g at μ 0.23 grips at
// 460 g. 12,000 rpm ÷ 30 × π × 40 mm = 50.27 m/min, × 43.5 = 81.52 mph;
// at 300 g, a third of the way down the line, 54.35 mph; at 460 g,
// 0.1 + 1.1 × 460 ÷ 900 = 0.662 A. On 9 V everything but the no-load
// current falls by a quarter: 675 g, 61.14 mph, 0.9 A, 0.1 + 0.8 × 460 ÷
// 675 = 0.645 A.
TEST(CommandLine, WhatItCanPull) {
    // Shared by the two runs below, so that they differ just in the load asked about and the
    // supply voltage.
    const std::vector<std::string> motor{
        "--scale",    "7mm",  "--wheel-mm",          "40",     "--no-load",    "12000", "--rated-volts",  "12",
        "--ratio",    "30",   "--stall-torque",      "150gcm", "--stall-amps", "1.2",   "--no-load-amps", "0.1",
        "--adhesion", "0.23", "--weight-on-drivers", "2000"};
    ProgramRun run = RunPlan(With(motor, {"--pull", "300", "--csv"}));
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* row :
         {"quantity,value,unit\n", "\nstall_pull,900.000,g\n", "\nadhesion_limit,460.000,g\n",
          "\nfirst_limit,the wheels slip before the motor stalls,\n", "\nno_load_scale_mph,81.519,mph\n",
          "\nat_pull_scale_mph,54.346,mph\n", "\ncurrent_at_adhesion_limit,0.662,A\n"}) {
        EXPECT_NE(run.out.find(row), std::string::npos) << row << run.out;
    }
    run = RunPlan(With(motor, {"--volts", "9", "--csv"}));
    // The adhesion limit stays at 460 g, as it comes from weight and friction and not from the
    // motor. It is now a larger share of a smaller stall pull, yet the current there is lower,
    // because the stall current has fallen as well.
    for (const char* row : {"\nstall_pull,675.000,g\n", "\nno_load_scale_mph,61.140,mph\n", "\nstall_current,0.900,A\n",
                            "\ncurrent_at_adhesion_limit,0.645,A\n"}) {
        EXPECT_NE(run.out.find(row), std::string::npos) << row << run.out;
    }
    // 400 g at μ 0.25 grips at 100 g; 100 g vehicles at 4 %: 4 g each, 25;
    // on 2 %: the loco costs 8 g, each vehicle 6 g: 92 ÷ 6 = 15; a 24 in
    // (609.6 mm) curve at 1:87 is 5730 ÷ 174 ft = 32.93°, 1.317 % more:
    // (100 − 13.27) ÷ 7.317 = 11.85, 11.
    run = RunPlan({"--scale", "h0", "--weight-on-drivers", "400", "--vehicle-weight", "100", "--rolling-resistance",
                   "4", "--grade", "2", "--curve-radius", "609.6"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Counts are rounded down, as part of a vehicle cannot be hauled. The curve's extra grade is
    // 0.04 % for each degree, 32.93 × 0.04 = 1.317, and it is charged to the loco as well as to
    // the vehicles: 400 g at 3.317 % costs the 13.27 g.
    for (const char* line : {"Curve          32.93° of curve, as 1.317 % of grade\n", "On the level   25 vehicles\n",
                             "On the grade   15 vehicles\n", "In the curve   11 vehicles\n"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    }
    // A worm of module 0.5 on a 6 mm worm: one start, tan λ = 1/12, 4.764°,
    // self-locking below tan 6.07° = 0.10 ÷ cos 20°; two starts 9.462°.
    run = RunPlan({"--scale", "4mm", "--wheel-mm", "18", "--train", "w1:30", "--worm-module", "0.5", "--worm-diameter",
                   "6", "--stall-torque", "150gcm"});
    // The efficiency follows from the same angles: (cos 20° − 0.10 ÷ 12) ÷ (cos 20° + 0.10 × 12) =
    // 0.9314 ÷ 2.1397 = 43.5 %. The lead angle lies under the limit, so the load cannot drive the
    // worm backwards.
    EXPECT_NE(
        run.out.find("lead angle 4.764°, self-locking (it will not coast or be pushed; the limit is 6.07°), 43.5 %"),
        std::string::npos)
        << run.out;
    // Bad pulling inputs are named by their option, nothing written.
    run = RunPlan({"--scale", "h0", "--weight-on-drivers", "300", "--loco-weight", "200"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "tovrel-plan: --loco-weight: must not be less than the weight on the drivers, 300 g\n"
              "(tovrel-plan --help lists the options)\n");
    // These cases add one bad option to a bare scale. The complaint has to be about that option,
    // so it comes before any about what a plan would still need. A number out of range is answered
    // with the range, text that cannot be parsed is quoted back.
    for (const auto& [arguments, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--grade", "26"}, "--grade: must be from 0 to 25 %"},
             {{"--adhesion", "1.5"}, "--adhesion: must be from 0 to 1"},
             {{"--efficiency", "0"}, "--efficiency: must be from 1 to 100 %"},
             {{"--pressure-angle", "46"}, "--pressure-angle: must be from 0 to 45 degrees"},
             {{"--vehicle-weight", "0"}, "--vehicle-weight: must be from 0.1 to 100,000 g"},
             {{"--stall-torque", "150Nm"}, "--stall-torque: \"150Nm\" is not a torque like 150gcm or 14.7mNm"}}) {
        run = RunPlan(With({"--scale", "h0"}, arguments));
        EXPECT_EQ(run.status, 2) << message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "tovrel-plan: " + message + "\n(tovrel-plan --help lists the options)\n");
    }
}

// The builder's parts by name: the motor's and gearbox's values come in,
// their names stay as labels, every gearbox can be on offer.
TEST(CommandLine, PartsByName) {
    TempFolder folder;
    const std::string parts = folder.File("parts.json");
    PartsLibrary library;
    library.motors = {MotorPart{"1624 can", 14000, 12, 20, 0.8, 0.05}, MotorPart{"12 V can", 9800, 12, {}, {}, {}}};
    // The first gearbox is given as tooth counts, 19 ÷ 1 × 20 ÷ 10 = 38, the second as a finished
    // ratio. Both ways of describing one have to survive the parts file and work as offers.
    library.gearboxes = {GearboxPart{"38:1 two-stage", GearTrain{{1, 19, true}, {10, 20, false}}, std::nullopt},
                         GearboxPart{"30:1", OverallRatio{30}, std::nullopt}};
    WritePartsFile(parts, library);
    // The motor and the gearbox are left out, as these are what the runs below pick by name from
    // the library.
    const std::vector<std::string> loco{"--parts",           parts,    "--scale",  "4mm",
                                        "--prototype-wheel", "4ft7in", "--target", "60mph"};
    ProgramRun run = RunPlan(With(loco, {"--motor", "12 V can", "--gearbox", "30:1", "--offers-from-parts"}));
    EXPECT_EQ(run.status, 0) << run.err;
    // 9,800 × 75 % = 7,350 rpm; 26.725 × 7,350 ÷ 9,800 = 20.04 : 1 ideal.
    for (const char* line :
         {"Motor      12 V can: 7,350 rpm at top speed", "Gearing    30.00 : 1 (30:1)\n", "\nideal           20.04 : 1",
          "\n38:1 two-stage  38.00 : 1", "\n30:1            30.00 : 1"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    run = RunPlan(With(loco, {"--motor", "1625 can"}));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // The parts file's path goes into the expected text at run time, because the temporary folder
    // gets a new name for each run. Listing the names the library does hold lets a typing slip be
    // put right at once.
    EXPECT_EQ(run.err, "tovrel-plan: --motor: no motor named \"1625 can\" in " + parts +
                           "; it has: \"1624 can\", \"12 V can\"\n(tovrel-plan --help lists the options)\n");
    // A library that cannot be read is named, and nothing is planned.
    WriteText(parts, "{\"format\": \"tovrel-parts\", \"version\": 1, \"motors\": 3, \"gearboxes\": []}");
    run = RunPlan(With(loco, {"--motor", "12 V can"}));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "tovrel-plan: " + parts + ": motors: must be a list of motors\n(tovrel-plan --help lists the options)\n");
}

// A design with two variants: one of them planned, or all side by side.
TEST(CommandLine, VariantsOneOrAllSideBySide) {
    TempFolder folder;
    const std::string path = folder.File("jinty.tovrelplan");
    PlanInputs design = WorkedExample();  // 9,800 rpm, 40 : 1
    Variant can;
    // This variant changes both the motor and the gearing. The other one sets just its gearing and
    // keeps the design's 9,800 rpm, which its row in the CSV shows.
    can.name = "can motor, 30:1";
    can.motor = TopRpmMotor{12000};
    can.gearing = OverallRatio{30};
    Variant worm;
    worm.name = "w1:26";
    worm.gearing = GearTrain{{1, 26, true}};
    design.variants = {can, worm};
    WriteDesignFile(path, design);

    ProgramRun run = RunPlan({path, "--variant", "w1:26"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Gearing    w1:26 = 26.00 : 1\n"), std::string::npos) << run.out;

    // 26.725 ÷ n × 60 mph at 9,800 rpm; × 12,000 ÷ 9,800 for the can motor:
    // 65.45 mph at 30 : 1, 61.67 at 26 : 1.
    run = RunPlan({path, "--all-variants", "--csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The last three columns are empty because neither the motor's torque nor any weight is given.
    // They stay in place, so the columns do not move from one design to another.
    EXPECT_EQ(run.out,
              "variant,motor_rpm,ratio,scale_mph,scale_kmh,percent_of_target,nem661,stall_pull_g,vehicles,vehicles_on\n"
              "\"can motor, 30:1\",12000.000,30.000,65.450,105.331,109.083,within,,,\n"
              "w1:26,9800.000,26.000,61.674,99.255,102.790,within,,,\n");
    run = RunPlan({path, "--all-variants"});
    // The table also shows the design as it stands, in a row named design, at 26.725 ÷ 40 = 66.8 %
    // of the target. The CSV above holds the variants alone.
    EXPECT_NE(run.out.find("\ndesign               9,800  40.00 : 1  40.1         66.8  slow"), std::string::npos)
        << run.out;

    run = RunPlan({path, "--variant", "w1:27"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "tovrel-plan: --variant: no variant named \"w1:27\"; the design has \"can motor, 30:1\", "
              "\"w1:26\"\n(tovrel-plan --help lists the options)\n");
    run = RunPlan(With(kWorkedExample, {"--all-variants"}));
    EXPECT_EQ(run.status, 2);
    // A design without variants is refused, not answered with an empty comparison.
    EXPECT_EQ(run.err,
              "tovrel-plan: --all-variants: the design has no variants\n(tovrel-plan --help lists the options)\n");
}

// Ratios as fractions of tooth counts, worked out once: 43/16 = 2.6875.
TEST(CommandLine, RatiosAsFractionsOfTeeth) {
    // Leaves off the worked example's gearing, its last two arguments, so that the fraction below
    // is the one ratio given.
    const std::vector<std::string> loco(kWorkedExample.begin(), kWorkedExample.end() - 2);
    const ProgramRun run = RunPlan(With(loco, {"--ratio", "43/16", "--ratios", "30,86/4", "--csv"}));
    EXPECT_EQ(run.status, 0) << run.err;
    // The results round to three decimals, 2.688, while the inputs keep the exact quotient,
    // 2.6875. What is recorded is the number, not the fraction it was typed as; 86 ÷ 4 = 21.5 is
    // an offer in the same way.
    EXPECT_NE(run.out.find("\ngearing,2.688,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\noffer,21.500,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\ngearing.ratio,2.6875,: 1\n"), std::string::npos) << run.out;
}

TEST(CommandLine, SearchNearARatioWithoutAPlan) {
    const std::string header =
        "train,stages,ratio,error_percent,same_ratio_trains,model_m_min,scale_mph,scale_kmh,percent_of_target,nem661\n";
    ProgramRun run = RunPlan({"--near", "38", "--csv"});
    EXPECT_EQ(run.status, 0);
    // 38 : 1 exactly by a single worm; nothing else gives it with one stage.
    // Without the plan's inputs the speeds are empty, and the search is the
    // only section.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n', header.size()) + 1), header + "w1:38,1,38.000,0.000,0,,,,,\n");
    // One header and 20 rows. A blank line or a further section would raise the count, so this
    // also proves that the search stands alone.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 21);

    run = RunPlan({"--near", "40", "--teeth", "20-20", "--worm-teeth", "39-41"});
    EXPECT_EQ(run.status, 0);
    // One spur gear makes no reducing pair: single worms only, 39 and 41
    // as far from 40 (2.5 %) and 39 the smaller; with two starts half as much.
    EXPECT_NE(run.out.find("train  stages   ratio  error %  others\n"
                           "w1:40       1  40.000    0.000       0\n"
                           "w1:39       1  39.000   -2.500       0\n"
                           "w1:41       1  41.000   +2.500       0\n"
                           "w2:41       1  20.500  -48.750       0\n"
                           "w2:40       1  20.000  -50.000       0\n"
                           "w2:39       1  19.500  -51.250       0\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("No more: every ratio and stage count found is listed."), std::string::npos);

    // The band needs the plan's inputs.
    run = RunPlan({"--search", "--scale", "4mm"});
    EXPECT_EQ(run.status, 2);
    // Unlike a search near a given ratio, the band is a range of speeds, so it cannot be turned
    // into ratios without wheel, target and motor. The message names the first of them that is
    // lacking.
    EXPECT_NE(run.err.find("--search: the NEM 661 band needs the plan's inputs; no driving wheel"), std::string::npos)
        << run.err;
}

// The worked example's ideal is 26.725 : 1; H0's band reaches 30 % over 60 mph.
TEST(CommandLine, TheBandSearchAfterThePlan) {
    ProgramRun run = RunPlan(With(kWorkedExample, {"--search", "--csv"}));
    // The band runs from the target to 130 % of it, which is from the ideal 26.725 : 1 down to
    // 26.725 ÷ 1.3 = 20.56 : 1.
    EXPECT_EQ(run.status, 0);
    // The plan's sections first, then the search's after a blank line.
    EXPECT_EQ(run.out.rfind("kind,ratio,", 0), 0u);
    const std::size_t search = run.out.find("\n\ntrain,stages,ratio,");
    // Must stop the test: the next line adds 2 to this position, and with nothing found the sum
    // would wrap round to 1 and cut out unrelated text.
    ASSERT_NE(search, std::string::npos) << run.out;
    // Skips the blank line's two newlines, then the header up to its own newline, and so begins at
    // the first row.
    const std::string rows = run.out.substr(run.out.find('\n', search + 2) + 1);
    // The inner search finds the end of the first row, the outer one the end of the second. The
    // order shown is that of the error against the ideal: 26.5 is 0.84 % below it, 26 is 2.71 %
    // below.
    EXPECT_EQ(rows.substr(0, rows.find('\n', rows.find('\n') + 1) + 1),
              "w2:53,1,26.500,-0.843,0,21.300,60.510,97.382,100.850,within\n"
              "w1:26,1,26.000,-2.714,1,21.709,61.674,99.255,102.790,within\n")
        << rows;

    // With the worm's sizes, w2:53's wheel (16.5 mm) fouls the rail
    // (18.333 − 2 × 1.0 = 16.333 mm): w1:26 comes first.
    run = RunPlan(With(kWorkedExample, {"--search", "--worm-module", "0.3", "--worm-diameter", "5"}));
    EXPECT_EQ(run.status, 0);
    // The two added columns are the centre distance, (5 + 0.3 × 26) ÷ 2 = 6.40 mm, and the axle
    // gear's diameter, 0.3 × (26 + 2) = 8.40 mm.
    EXPECT_NE(
        run.out.find("\nw1:26             1  26.000   -2.714       1  21.71  61.7        102.8  within         6.40"
                     "          8.40\n"),
        std::string::npos)
        << run.out;
    // A train that fouls the rail is left out of the list altogether, and a note under the table
    // has to say that such trains were dropped.
    EXPECT_EQ(run.out.find("w2:53 "), std::string::npos);
    EXPECT_NE(run.out.find("Trains whose axle gear fouls the"), std::string::npos);

    // The design's own train with its sizes, in the plan.
    std::vector<std::string> arguments(kWorkedExample.begin(), kWorkedExample.end() - 2);
    run = RunPlan(With(arguments, {"--train", "w2:53", "--worm-module", "0.3", "--worm-diameter", "5"}));
    EXPECT_EQ(run.status, 0);
    // The train that the search leaves out is still planned when the design asks for it, with
    // status 0 and a remark. Its centre distance is (5 + 0.3 × 53) ÷ 2 = 10.45 mm. The rail
    // clearance of 1 mm was not given, so it is the value used by default.
    EXPECT_NE(run.out.find("Gear sizes worm module 0.3, worm pitch diameter 5 mm, rail clearance 1 mm\n"
                           "Train      centre distance 10.45 mm; axle gear 16.50 mm across: fouls the rail\n"),
              std::string::npos)
        << run.out;
}

TEST(CommandLine, ADesignFileWithOptionsOverIt) {
    TempFolder folder;
    const std::string path = folder.File("jinty.tovrelplan");
    PlanInputs design = WorkedExampleNoLoad();
    design.gearing = GearTrain{{1, 38, true}};
    WriteDesignFile(path, design);

    // The motor headroom's section follows; its figures are checked elsewhere.
    const auto beforeHeadroom = [](const std::string& out) { return out.substr(0, out.find("\npercent_of_target,")); };
    ProgramRun run = RunPlan({path, "--csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The newline in the search text matters: the results' header also contains percent_of_target,
    // but in mid-line. The cut falls after the newline that ends the last input, so the expected
    // text ends with just one. The worm train gives 20.044 ÷ 38 = 52.7 % of the target.
    EXPECT_EQ(beforeHeadroom(run.out),
              "kind,ratio,model_m_min,scale_mph,scale_kmh,percent_of_target,nem661\n"
              "ideal,20.044,21.120,60.000,96.561,100.000,within\n"
              "gearing,38.000,11.140,31.648,50.933,52.747,slow\n"
              "\n"
              "input,value,unit\n"
              "scale,4mm (1:76.2),\n"
              "wheel.prototypeFeet,4,ft\n"
              "wheel.prototypeInches,7,in\n"
              "target.value,60,mph\n"
              "motor.noLoadRpm,9800,rpm\n"
              "motor.ratedVolts,12,V\n"
              "motor.sharePercent,75,%\n"
              "gearing.train,w1:38,\n"
              "speedUnit,mph,\n");
    // --volts changes only the supply: 9,800 × 6 ÷ 12 × 75 % = 3,675 rpm, half the speed.
    run = RunPlan({path, "--volts", "6", "--ratio", "40", "--csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The option's ratio takes the place of the file's train, so the inputs show gearing.ratio and
    // no gearing.train. The supply voltage gets a row here because it was given; in the first run
    // it was not. Half the motor speed halves the ideal ratio too, 20.044 ÷ 2 = 10.022.
    EXPECT_EQ(beforeHeadroom(run.out),
              "kind,ratio,model_m_min,scale_mph,scale_kmh,percent_of_target,nem661\n"
              "ideal,10.022,21.120,60.000,96.561,100.000,within\n"
              "gearing,40.000,5.292,15.033,24.193,25.055,slow\n"
              "\n"
              "input,value,unit\n"
              "scale,4mm (1:76.2),\n"
              "wheel.prototypeFeet,4,ft\n"
              "wheel.prototypeInches,7,in\n"
              "target.value,60,mph\n"
              "motor.noLoadRpm,9800,rpm\n"
              "motor.ratedVolts,12,V\n"
              "motor.supplyVolts,6,V\n"
              "motor.sharePercent,75,%\n"
              "gearing.ratio,40,: 1\n"
              "speedUnit,mph,\n");
}

TEST(CommandLine, BadInputExitsWithStatusTwoAndAMessage) {
    TempFolder folder;
    const std::string bad = folder.File("bad.tovrelplan");
    // A valid header and nothing else, so the file is accepted as a design and reading fails at
    // the first field it must have.
    WriteText(bad, "{\"format\": \"tovrel-plan\", \"version\": 1}");
    struct Case {
        std::vector<std::string> arguments;
        // The full text of standard error, because the endings differ: mistakes in the options are
        // followed by the pointer to --help, a file that is missing or incomplete is not.
        std::string message;
    };
    // clang-format off
    const Case cases[] = {
        {{"--bogus"}, "tovrel-plan: The following argument was not expected: --bogus\n"
                      "(tovrel-plan --help lists the options)\n"},
        {With(kWorkedExample, {"--share", "50"}),
         "tovrel-plan: --motor-rpm excludes --share\n(tovrel-plan --help lists the options)\n"},
        {{"--scale", "1:76.2", "--wheel-mm", "0", "--target", "60mph", "--motor-rpm", "9800"},
         "tovrel-plan: --wheel-mm: must be from 0.1 to 1,000 mm\n(tovrel-plan --help lists the options)\n"},
        {{bad}, "tovrel-plan: " + bad + ": scale: is missing\n"},
        {{folder.File("none.tovrelplan")},
         "tovrel-plan: " + folder.File("none.tovrelplan") + ": No such file or directory\n"},
        {{}, "tovrel-plan: no scale: give --scale\n(tovrel-plan --help lists the options)\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ProgramRun run = RunPlan(c.arguments);
        EXPECT_EQ(run.status, 2);
        // Nothing may reach standard output before all the input is accepted; otherwise a script
        // would be left with part of a plan.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
}

// A file's name is shown as the system has it, but for control characters
// and bytes that are no UTF-8, written as "\x1B": a name cannot split the
// message over lines or send the terminal commands.
TEST(CommandLine, FileNamesInMessagesShowControlCharactersEscaped) {
    TempFolder folder;
    const std::string dir = folder.path().string();
    const std::string escape = folder.File("\x1B[2Jjinty.tovrelplan");
    // This file really exists under a name with an escape character in it, so it is opened by its
    // raw bytes, and just the message shows the escaped form.
    WriteDesignFile(escape, WorkedExample());
    struct Case {
        std::vector<std::string> arguments;
        // In the last case 4 ft 7 in at 1:1 is 55 × 25.4 = 1,397 mm, over the limit of 1,000 mm.
        // The file is named because the wheel comes from it, and the --help line follows because
        // an option took part. One name below is split into two literals on purpose: a hex escape
        // takes in all the hex digits after it, so the 1 after \x9B would become part of it.
        std::string message;
    };
    // clang-format off
    const Case cases[] = {
        {{folder.File("new\nline \x1B[31mred\x7F.tovrelplan")},
         "tovrel-plan: " + dir + "/new\\x0Aline \\x1B[31mred\\x7F.tovrelplan: No such file or directory\n"},
        // Latin-1 and a C1 control (CSI) written in UTF-8; UTF-8 letters as they are.
        {{folder.File("gr\xFCn \xC2\x9B" "1m gr\xC3\xBCn.tovrelplan")},
         "tovrel-plan: " + dir + "/gr\\xFCn \\xC2\\x9B1m gr\xC3\xBCn.tovrelplan: No such file or directory\n"},
        // A value from the design that an option makes unusable.
        {{escape, "--scale", "1:1"},
         "tovrel-plan: " + dir + "/\\x1B[2Jjinty.tovrelplan: wheel: gives a model wheel of 1,397 mm; the model "
         "wheel must be from 0.1 to 1,000 mm\n(tovrel-plan --help lists the options)\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ProgramRun run = RunPlan(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.message);
    }
}

// A name that is not UTF-8 (Latin-1 "grün") is the system's bytes, read as they are.
TEST(CommandLine, ReadsADesignWhoseNameIsNotUtf8) {
    TempFolder folder;
    // The byte FC cannot stand in UTF-8, so the name has to pass from the command line to the open
    // call without conversion; a changed name would find no file.
    const std::string latin1 = folder.File("gr\xFCn.tovrelplan");
    WriteDesignFile(latin1, WorkedExample());
    const ProgramRun run = RunPlan({latin1, "--csv"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.rfind("kind,ratio,", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST(CommandLine, HelpListsTheScales) {
    const ProgramRun run = RunPlan({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Usage: tovrel-plan [OPTIONS] [design]"), std::string::npos) << run.out;
    // The loop runs over the program's own table of scales, so a scale added there must turn up in
    // the help as well, with no change to this test.
    for (std::size_t i = 0; i < tovrel::kScales.size(); ++i)
        EXPECT_NE(run.out.find(ListedScaleLabel(i)), std::string::npos) << tovrel::kScales[i].text;
}

TEST(CommandLine, OutputThatCannotBeWrittenIsAFailure) {
    // On Linux this device can be opened, but a write to it fails as if the disk were full. Small
    // output is often held in a buffer, so the failure may not show until the flush, and the
    // program has to look for it there. Reading the device gives zero bytes without end, which is
    // one more reason why RunPlan does not read back a path it was given.
    const ProgramRun run = RunPlan(kWorkedExample, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tovrel-plan: cannot write the output: No space left on device\n");
}

}  // namespace
