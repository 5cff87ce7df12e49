package com.easyndk.classes;

import java.util.ArrayList;
import java.util.List;

/** The host's side of the message bridge: sends envelopes in, records the ones the game sends out. */
public final class AndroidNDKHelper {
    /** One envelope from the game and the name of the thread it came on. */
    public static final class Received {
        public final String text;
        public final String thread;

        Received(String text, String thread) {
            this.text = text;
            this.thread = thread;
        }
    }

    private static final List<Received> received = new ArrayList<>();

    private AndroidNDKHelper() {}

    public static native void CPPNativeCallHandler(String json);

    public static void RecieveCppMessage(String json) {
        synchronized (received) {
            received.add(new Received(json, Thread.currentThread().getName()));
        }
    }

    public static List<Received> received() {
        synchronized (received) {
            return new ArrayList<>(received);
        }
    }
}
