package games.core;

import java.util.ArrayList;
import java.util.List;

/**
 * What the test host's methods were called with, one line per call: name(arg, ...). Texts are
 * quoted with every non-ASCII UTF-16 unit as \\uXXXX, so a test reads them without trusting the
 * conversion it checks; longs end in L, floats are written by Float.toString, which tells every
 * float value apart.
 */
public final class HostRecord {
    private static final List<String> calls = new ArrayList<>();
    static String deviceIdAnswer;
    static String throwFrom;

    private HostRecord() {}

    static synchronized void call(String method, Object... args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(", ");
            line.append(describe(args[i]));
        }
        calls.add(line.append(')').toString());
        if (method.equals(throwFrom)) throw new IllegalStateException("the test host fails " + method);
    }

    static synchronized String takeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    private static String describe(Object arg) {
        if (arg == null) return "null";
        if (arg instanceof Long) return arg + "L";
        if (arg instanceof Float) return Float.toString((Float) arg) + "f";
        if (!(arg instanceof String)) return arg.toString();
        StringBuilder quoted = new StringBuilder("\"");
        for (char unit : ((String) arg).toCharArray()) {
            if (unit >= 0x20 && unit < 0x7f && unit != '"' && unit != '\\') {
                quoted.append(unit);
            } else {
                quoted.append(String.format("\\u%04x", (int) unit));
            }
        }
        return quoted.append('"').toString();
    }
}
