/*
 * Tests a multicast delegate: how handlers are added, removed, compared and invoked. Handlers
 * append letters to a string passed by reference, so the resulting text shows which ones ran and
 * in what order. Combine and remove cases are written as small scripts that DelegateScript turns
 * into delegates; the remaining tests build theirs by hand. They cover handler equality, results
 * and exceptions, changes made while a call is running, and copying.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/object/Delegate.h"

namespace {

using engine::Delegate;
using engine::MakeDelegate;

// Every handler appends its letter, so the log spells the invocation order.
using Trace = Delegate<void(std::string&)>;

// Each method adds its own letter. K is const, so it can also be bound through a const pointer.
struct Recorder {
    void A(std::string& log) { log += 'A'; }
    void B(std::string& log) { log += 'B'; }
    void C(std::string& log) { log += 'C'; }
    void K(std::string& log) const { log += 'K'; }
};

void FreeF(std::string& log) { log += 'F'; }
void FreeG(std::string& log) { log += 'G'; }

// Invokes through a const reference: running a delegate does not need write access to it.
std::string Spell(const Trace& d) {
    std::string log;
    d(log);
    return log;
}

// Builds delegates from a small script: "+A +[BC] -A" adds A, adds the delegate B+C, removes A.
// A, B, C: a fresh Bind on `recorder` each time; K: the const method through a const pointer;
// F, G: free functions; L: one lambda handler made up front (its copies are equal);
// M: a lambda written anew each time (never equal to another).
class DelegateScript {
public:
    // A, B, C and K are bound anew on each call, so a removal can only succeed if equality looks
    // at target and method instead of at a shared handler object.
    Trace::Handler Make(char name) const {
        switch (name) {
            case 'A': return Trace::Bind(&recorder_, &Recorder::A);
            case 'B': return Trace::Bind(&recorder_, &Recorder::B);
            case 'C': return Trace::Bind(&recorder_, &Recorder::C);
            case 'K': return Trace::Bind(static_cast<const Recorder*>(&recorder_), &Recorder::K);
            case 'F': return &FreeF;
            case 'G': return &FreeG;
            case 'L': return lambda_;
            case 'M': return [](std::string& log) { log += 'M'; };
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so an empty
        // handler is still returned; += ignores it.
        ADD_FAILURE() << "unknown handler " << name;
        return {};
    }

    // Reads an operator, then a letter or a bracketed run. "+A +B -[AB]" adds A, adds B, then
    // removes the run AB as one unit and ends up empty.
    Trace Apply(const std::string& script) const {
        Trace d;
        for (std::size_t i = 0; i < script.size(); ++i) {
            const char op = script[i];
            if (op == ' ') continue;
            // Any character other than '+' and a space counts as a removal, so scripts should use
            // only '+' and '-'.
            const bool add = op == '+';
            ++i;
            // Runs go through the delegate overloads, single handlers through the handler ones.
            if (script[i] == '[') {
                Trace run;
                // Stops with i on the ']', and the outer loop's ++i steps past it. Each '[' needs
                // its ']', since nothing else ends this loop.
                for (++i; script[i] != ']'; ++i) run += Make(script[i]);
                add ? d += run : d -= run;
            } else {
                const Trace::Handler h = Make(script[i]);
                add ? d += h : d -= h;
            }
        }
        return d;
    }

private:
    // Make is const, and without mutable &recorder_ would be a pointer to const, on which the
    // non-const A, B and C cannot be bound.
    mutable Recorder recorder_;
    Trace::Handler lambda_{[](std::string& log) { log += 'L'; }};
};

// One table row. The name becomes part of the test's name, so it has to be unique and made of
// letters, digits or underscores.
struct ScriptCase {
    const char* name;
    const char* script;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScriptCase. Failures then show the script text.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << '"' << c.script << '"'; }

class DelegateCombineRemove : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(DelegateCombineRemove, InvokesTheResultingListInOrder) {
    const ScriptCase& c = GetParam();
    const Trace d = DelegateScript().Apply(c.script);
    const std::string expected = c.expected;
    EXPECT_EQ(Spell(d), expected) << c.script;
    // Each handler adds exactly one letter, so the length of the expected text is also the
    // expected handler count.
    EXPECT_EQ(d.Count(), expected.size());
    EXPECT_EQ(d.IsSet(), !expected.empty());
    EXPECT_EQ(static_cast<bool>(d), !expected.empty());
}

// Removal searches from the end. For "+A +B +C +A +B -[AB]" the match is the second AB, leaving
// ABC, and for "+A +B +C -[AC]" nothing matches because B stands between. The last argument names
// each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Delegate, DelegateCombineRemove,
    ::testing::Values(
        ScriptCase{"CombineOrder", "+A +B +C", "ABC"},
        ScriptCase{"DuplicatesRunTwice", "+A +A +B +A", "AABA"},
        ScriptCase{"RemovesLastOccurrence", "+A +B +A -A", "AB"},
        ScriptCase{"RemovesEachOccurrenceFromTheEnd", "+A +B +A -A -A", "B"},
        ScriptCase{"RemovingMissingHandlerKeepsList", "+A +B -C", "AB"},
        ScriptCase{"RemovingFromEmptyIsNoOp", "-A", ""},
        ScriptCase{"RemovingOnlyHandlerEmpties", "+A -A", ""},
        ScriptCase{"AddsAnotherDelegatesList", "+A +[BC] +A", "ABCA"},
        ScriptCase{"RemovesLastContiguousRun", "+A +B +C +A +B -[AB]", "ABC"},
        ScriptCase{"RunMustBeContiguous", "+A +B +C -[AC]", "ABC"},
        ScriptCase{"RunMustKeepOrder", "+A +B -[BA]", "AB"},
        ScriptCase{"RunLongerThanListIsNoOp", "+A -[AB]", "A"},
        ScriptCase{"RemovingWholeListEmpties", "+A +B -[AB]", ""},
        ScriptCase{"ConstMethodBindingsAreEqual", "+K +A +K -K", "KA"},
        ScriptCase{"ConstAndOtherMethodDiffer", "+K -A", "K"},
        ScriptCase{"FreeFunctionsCompareByPointer", "+F +G +F -F", "FG"},
        ScriptCase{"OtherFreeFunctionIsMissing", "+F -G", "F"},
        ScriptCase{"LambdaHandlerCopiesAreEqual", "+L +A +L -L", "LA"},
        ScriptCase{"LambdaInRunIsFound", "+L +A +B -[LA]", "B"},
        ScriptCase{"FreshLambdaIsNeverFound", "+M -M", "M"},
        ScriptCase{"MixedKindsKeepOrder", "+F +A +L +K +M", "FALKM"}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// ---- Handler equality --------------------------------------------------------------------------

struct Base {
    virtual ~Base() = default;
    virtual void V(std::string& log) { log += "base"; }
};
// As the second base of Derived, with data of its own, it gives an Other* that differs from the
// address of the whole object, which the equality and Target checks rely on.
struct Other {
    virtual ~Other() = default;
    int padding = 0;
    void O(std::string& log) { log += "other"; }
};
struct Derived : Base, Other {
    void V(std::string& log) override { log += "derived"; }
};

TEST(DelegateHandler, EqualityFollowsTargetAndMethod) {
    Recorder r1, r2;
    Derived derived;
    auto lambda = [](std::string&) {};
    // Identity comes from making a handler: copies of made equal it, while a second handler built
    // from the same lambda does not.
    const Trace::Handler made(lambda);
    const Trace::Handler copy = made;
    struct Row {
        const char* what;
        Trace::Handler a, b;
        bool equal;
    };
    // The rows with base classes bind the same object once through Derived and once through the
    // base. They are equal only if the target is converted to the method's class before it is
    // compared; raw addresses would differ for Other.
    const Row rows[] = {
        {"same object and method", Trace::Bind(&r1, &Recorder::A), Trace::Bind(&r1, &Recorder::A), true},
        {"other object", Trace::Bind(&r1, &Recorder::A), Trace::Bind(&r2, &Recorder::A), false},
        {"other method", Trace::Bind(&r1, &Recorder::A), Trace::Bind(&r1, &Recorder::B), false},
        {"const method", Trace::Bind(&r1, &Recorder::K),
         Trace::Bind(static_cast<const Recorder*>(&r1), &Recorder::K), true},
        {"virtual via derived and base pointer", Trace::Bind(&derived, &Base::V),
         Trace::Bind(static_cast<Base*>(&derived), &Base::V), true},
        {"second base via derived and base pointer", Trace::Bind(&derived, &Other::O),
         Trace::Bind(static_cast<Other*>(&derived), &Other::O), true},
        {"same free function", &FreeF, &FreeF, true},
        {"other free function", &FreeF, &FreeG, false},
        {"lambda handler and its copy", made, copy, true},
        {"same lambda made twice", Trace::Handler(lambda), Trace::Handler(lambda), false},
        {"empty handlers", Trace::Handler(), nullptr, true},
        {"empty and set", Trace::Handler(), &FreeF, false},
    };
    // Both directions are checked because equality has to be symmetric, also where an empty
    // handler meets a set one.
    for (const Row& row : rows) {
        EXPECT_EQ(row.a == row.b, row.equal) << row.what;
        EXPECT_EQ(row.b == row.a, row.equal) << row.what;
    }
}

TEST(DelegateHandler, BoundMembersCallTheirTargetWithVirtualDispatch) {
    Derived derived;
    Trace d = Trace::Bind(static_cast<Base*>(&derived), &Base::V);
    d += Trace::Bind(&derived, &Other::O);
    EXPECT_EQ(Spell(d), "derivedother");
    // Target is the address of the Other part, which the method is called on, not the start of the
    // Derived object.
    EXPECT_EQ(d.GetInvocationList()[1].Target(), static_cast<const void*>(static_cast<Other*>(&derived)));
}

TEST(DelegateHandler, NullTargetsAreRejectedAndEmptyHandlersIgnored) {
    Recorder* none = nullptr;
    EXPECT_THROW(Trace::Bind(none, &Recorder::A), engine::ArgumentNullException);
    EXPECT_THROW(Trace::Bind(static_cast<const Recorder*>(none), &Recorder::K),
                 engine::ArgumentNullException);
    // The object is valid here, so the exception can only come from the null method.
    void (Recorder::*noMethod)(std::string&) = nullptr;
    Recorder r;
    EXPECT_THROW(Trace::Bind(&r, noMethod), engine::ArgumentNullException);

    Trace d;
    // Three forms of empty: a default handler, a null function pointer and an empty std::function.
    // Each has to be recognised when added, since a stored one would raise the count and be called
    // later.
    d += Trace::Handler();
    d += static_cast<void (*)(std::string&)>(nullptr);
    d += std::function<void(std::string&)>();
    EXPECT_FALSE(d.IsSet());
    EXPECT_EQ(d.Count(), 0u);
}

TEST(DelegateHandler, MakeDelegateAndNoexceptMethodsBind) {
    struct Counter {
        int n = 0;
        // Since C++17 noexcept is part of the function type, so binding has to accept this form as
        // well. The static_assert below shows that it does not carry over into the delegate's
        // signature.
        void Add(int k) noexcept { n += k; }
        int Get() const { return n; }
    };
    Counter c;
    auto add = MakeDelegate(&c, &Counter::Add);
    static_assert(std::is_same_v<decltype(add), Delegate<void(int)>>);
    add += Delegate<void(int)>::Bind(&c, &Counter::Add);
    add(2);
    // The same binding is in the list twice and both run: 2 + 2 = 4.
    EXPECT_EQ(c.n, 4);
    const Counter& cc = c;
    auto get = MakeDelegate(&cc, &Counter::Get);
    EXPECT_EQ(get(), 4);
    add -= MakeDelegate(&c, &Counter::Add);
    // Removing takes out one of the two equal bindings, not both.
    EXPECT_EQ(add.Count(), 1u);
}

// ---- Invocation --------------------------------------------------------------------------------

TEST(DelegateInvoke, EmptyDelegateIsNoOpAndReturnsDefault) {
    Trace empty;
    EXPECT_EQ(Spell(empty), "");
    EXPECT_FALSE(empty);
    Delegate<int(int)> number;
    // With no handler to supply a result, the call returns a default value: 0 here and an empty
    // string below.
    EXPECT_EQ(number(5), 0);
    Delegate<std::string()> text;
    EXPECT_EQ(text.Invoke(), "");
    // A result with no default value cannot be made up; C# faults on a null delegate here too.
    int target = 0;
    Delegate<int&()> reference;
    EXPECT_THROW(reference(), engine::NullReferenceException);
    reference += [&target]() -> int& { return target; };
    // Comparing addresses proves that the handler's reference comes through itself and not as a
    // copy.
    EXPECT_EQ(&reference(), &target);
}

TEST(DelegateInvoke, ReturnsTheLastHandlersResultAfterRunningAll) {
    int calls = 0;
    Delegate<int(int)> d = [&calls](int x) { ++calls; return x + 1; };
    d += [&calls](int x) { ++calls; return x * 2; };
    // Both handlers get the caller's 5, not each other's result: the 6 from the first is dropped
    // and the 10 from the second returned.
    EXPECT_EQ(d(5), 10);
    EXPECT_EQ(calls, 2);
    d += [](int x) { return x - 100; };
    EXPECT_EQ(d.Invoke(5), -95);
}

TEST(DelegateInvoke, ExceptionStopsTheRemainingHandlersAndPropagates) {
    Trace d = [](std::string& log) { log += '1'; };
    d += [](std::string& log) {
        log += '2';
        throw engine::InvalidOperationException("boom");
    };
    d += [](std::string& log) { log += '3'; };
    std::string log;
    EXPECT_THROW(d(log), engine::InvalidOperationException);
    // The first two letters stay, since work done before the throw is not undone; the third
    // handler never ran.
    EXPECT_EQ(log, "12");
    EXPECT_EQ(d.Count(), 3u);  // the delegate itself is unchanged and can run again
    log.clear();
    EXPECT_THROW(d(log), engine::InvalidOperationException);
    EXPECT_EQ(log, "12");
}

TEST(DelegateInvoke, ArgumentsReachEveryHandler) {
    // A by-value argument is shared by all handlers; each sees the caller's value.
    std::vector<std::string> seen;
    Delegate<void(std::string, const int&)> d;
    for (int i = 0; i < 3; ++i) {
        d += [&seen](std::string s, const int& n) { seen.push_back(s + std::to_string(n)); };
    }
    // 40 characters exceed the usual small-string buffer, so if the argument were moved into the
    // first handler, the later ones would most likely see it empty.
    d(std::string(40, 'x'), 7);
    ASSERT_EQ(seen.size(), 3u);
    for (const std::string& s : seen) EXPECT_EQ(s, std::string(40, 'x') + "7");
}

// ---- Changes during invocation (snapshot) ------------------------------------------------------

TEST(DelegateSnapshot, ChangesDuringACallApplyFromTheNextCall) {
    struct Row {
        const char* what;
        // Runs as the first handler, given the delegate to change; A and B follow it.
        std::function<void(Trace&)> change;
        // The expected letters of the call during which the change happens. They are xAB in each
        // row, since a running call keeps the list it began with; second is what the following
        // call gives.
        const char* first;
        const char* second;
    };
    Recorder r;
    // Removing B, for instance, still lets it run in the first call, as xAB, and shows only in the
    // second, as xA. Clearing and reassigning behave the same way.
    const Row rows[] = {
        {"adds a handler", [&r](Trace& d) { d += Trace::Bind(&r, &Recorder::C); }, "xAB", "xABC"},
        {"removes a later handler", [&r](Trace& d) { d -= Trace::Bind(&r, &Recorder::B); }, "xAB", "xA"},
        {"removes itself", [](Trace& d) { d -= d.GetInvocationList().front(); }, "xAB", "AB"},
        {"clears", [](Trace& d) { d = nullptr; }, "xAB", ""},
        {"reassigns", [](Trace& d) { d = &FreeF; }, "xAB", "F"},
    };
    for (const Row& row : rows) {
        Trace d;
        // Only the first call changes the delegate, so the second call shows the new list.
        bool done = false;
        // The captured done and row outlive both calls, as the delegate is declared in the same
        // loop pass.
        d += [&d, &done, &row](std::string& log) {
            log += 'x';
            if (!done) row.change(d);
            done = true;
        };
        d += Trace::Bind(&r, &Recorder::A);
        d += Trace::Bind(&r, &Recorder::B);
        EXPECT_EQ(Spell(d), row.first) << row.what;
        EXPECT_EQ(Spell(d), row.second) << row.what;
    }
}

TEST(DelegateSnapshot, HandlerRemovingItselfStillRunsItsBodySafely) {
    Trace d;
    // Once removed, the delegate no longer owns the running lambda; only the call's snapshot
    // does. Its long capture lives on the heap, so AddressSanitizer sees any early release.
    d += [&d, text = std::string(64, 's')](std::string& log) {
        // Drops the delegate's own hold on this lambda while its body is running; the two reads of
        // text that follow need the capture to be still alive.
        d -= d.GetInvocationList().front();
        log += text.substr(0, 1);
        log += text.substr(63);
    };
    d += &FreeF;
    // One s from each end of the text, then FreeF, which still runs after the removal.
    EXPECT_EQ(Spell(d), "ssF");
    EXPECT_EQ(Spell(d), "F");
}

TEST(DelegateSnapshot, HandlerMayDestroyTheDelegateItRunsFrom) {
    auto owner = std::make_unique<Trace>();
    *owner += [&owner](std::string& log) {
        log += 'x';
        // Destroys the delegate in the middle of its call. The second handler still has to run, so
        // the call may not touch the delegate's members after this.
        owner.reset();
    };
    *owner += [](std::string& log) { log += 'y'; };
    std::string log;
    (*owner)(log);
    EXPECT_EQ(log, "xy");
    EXPECT_FALSE(owner);
}

// ---- Value semantics ---------------------------------------------------------------------------

TEST(DelegateValue, CopiesAreIndependent) {
    Recorder r;
    Trace original = Trace::Bind(&r, &Recorder::A);
    Trace copy = original;
    // Adding to the copy must leave the original's list alone, and the removal from the original
    // further down must not reach the copy.
    copy += Trace::Bind(&r, &Recorder::B);
    EXPECT_EQ(Spell(original), "A");
    EXPECT_EQ(Spell(copy), "AB");
    original -= Trace::Bind(&r, &Recorder::A);
    EXPECT_EQ(Spell(original), "");
    EXPECT_EQ(Spell(copy), "AB");
    Trace assigned;
    assigned = copy;
    // Clearing the source after an assignment shows that the assigned delegate does not depend on
    // it.
    copy.Clear();
    EXPECT_EQ(Spell(assigned), "AB");
    EXPECT_FALSE(copy.IsSet());
}

TEST(DelegateValue, OperatorsBuildNewValuesAndCompareByList) {
    Recorder r;
    const Trace a = Trace::Bind(&r, &Recorder::A);
    const Trace b = Trace::Bind(&r, &Recorder::B);
    const Trace ab = a + b;
    EXPECT_EQ(Spell(ab), "AB");
    EXPECT_EQ(Spell(a), "A");  // operands are unchanged
    // ABAB minus its last A is ABB; the first A stays in place.
    EXPECT_EQ(Spell(ab + ab - a), "ABB");
    // The right side is built from new bindings, so equality compares the lists handler by handler
    // and in order, and not by shared storage. The reversed b + a is different.
    EXPECT_EQ(ab, Trace::Bind(&r, &Recorder::A) + Trace::Bind(&r, &Recorder::B));
    EXPECT_NE(ab, b + a);
    EXPECT_EQ(ab - ab, nullptr);
    EXPECT_EQ(Trace(), nullptr);

    Trace self = ab;
    // A second name for the same object, so += reads from the very list it is extending. It has to
    // append the two handlers present at the start and no more.
    const Trace& same = self;
    self += same;  // combining with itself doubles the list
    EXPECT_EQ(Spell(self), "ABAB");
    self -= same;
    // The whole list ABAB is the run to remove, which leaves nothing.
    EXPECT_FALSE(self.IsSet());

    const auto list = ab.GetInvocationList();
    ASSERT_EQ(list.size(), 2u);
    std::string log;
    // Handlers taken from the list can be called one by one and in any order, here the last before
    // the first.
    list[1](log);
    list[0](log);
    EXPECT_EQ(log, "BA");
    EXPECT_EQ(list[0].Target(), &r);
}

}  // namespace
