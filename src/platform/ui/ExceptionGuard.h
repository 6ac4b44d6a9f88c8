#pragma once
// The exception boundary. Handlers throw freely (Abort to stop a user action quietly,
// Error with a text for the user); Qt must never see an exception. Every handler that a
// signal, timer or event reaches runs inside runGuarded: Abort ends it, anything else
// goes to the module's exception handler (the error dialog once the host has connected).
#include <QApplication>
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

using ExceptionHandler = std::function<void(const QString& message)>;

// Installs the handler that shows what escaped a handler; an empty one brings back the
// default, an error message box through Dialogs.
void setExceptionHandler(ExceptionHandler handler);

// The text a user sees for an exception: Error's message, what() of other standard
// exceptions, a generic text for anything else.
QString exceptionMessage(std::exception_ptr exception);

// Hands the exception to the exception handler; Abort is dropped. Never throws: when the
// handler itself fails, the failure is logged and the original message still shown.
void handleException(std::exception_ptr exception) noexcept;

// Runs `handler`; returns false when it ended by an exception (already handled).
bool runGuarded(const std::function<void()>& handler) noexcept;

namespace GuardDetail {

template <typename F, typename Tuple, std::size_t... I>
constexpr bool acceptsPrefix(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>;
}

template <typename F, typename Tuple, std::size_t N> constexpr std::size_t acceptedCount() {
    if constexpr (acceptsPrefix<F, Tuple>(std::make_index_sequence<N>{})) {
        return N;
    } else {
        static_assert(N > 0, "the slot cannot be called with the signal's arguments");
        return acceptedCount<F, Tuple, N - 1>();
    }
}

// Calls `f` with as many leading `args` as it accepts, as Qt does with a slot.
template <typename F, typename... Args> void callWithPrefix(F& f, Args&&... args) {
    using Tuple = std::tuple<Args&&...>;
    constexpr std::size_t count = acceptedCount<F, Tuple, sizeof...(Args)>();
    Tuple all(std::forward<Args>(args)...);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        f(std::get<I>(std::move(all))...);
    }
    (std::make_index_sequence<count>{});
}

// A member function bound to its object, callable only with arguments it accepts.
template <typename Object, typename Method> struct MemberCall {
    Object* object;
    Method method;

    template <typename... A>
    requires std::is_invocable_v<Method, Object*, A...>
    void operator()(A&&... args) const { std::invoke(method, object, std::forward<A>(args)...); }
};

} // namespace GuardDetail

// connect() whose slot runs inside runGuarded. The slot is a callable taking none or
// some leading arguments of the signal, or a member function of `context`.
template <typename Sender, typename Signal, typename Context, typename Slot>
QMetaObject::Connection guardedConnect(Sender* sender, Signal signal, Context* context, Slot slot,
                                       Qt::ConnectionType type = Qt::AutoConnection) {
    auto call = [&] {
        if constexpr (std::is_member_function_pointer_v<Slot>)
            return GuardDetail::MemberCall<Context, Slot>{context, slot};
        else
            return std::move(slot);
    }();
    return QObject::connect(
        sender, signal, context,
        [call = std::move(call)](auto&&... args) mutable {
            runGuarded([&] { GuardDetail::callWithPrefix(call, args...); });
        },
        type);
}

// A single-shot timer whose handler runs guarded.
void guardedSingleShot(int msec, const QObject* context, std::function<void()> handler);

// An application whose notify() keeps exceptions from event handlers (paint, key,
// close...) inside the module: they reach the exception handler like any other.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
