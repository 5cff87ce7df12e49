import com.easyndk.classes.AndroidNDKHelper;
import com.vornhalt.engine.EngineGlue;
import com.vornhalt.hosttest.HostTestHooks;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * Loads libgame.so into a real JVM, starts the game through its native entries, sends envelopes in from a
 * host thread and checks what the game stored and what it sent back. Arguments: the library, the test
 * hooks library, a scratch folder.
 */
public final class HostBridgeTest {
    private static int failures = 0;

    private static void check(boolean passed, String what) {
        if (passed) {
            System.out.println("ok: " + what);
        } else {
            failures++;
            System.out.println("FAILED: " + what);
        }
    }

    private static String envelope(String name, String params) {
        return "{\"calling_method_name\": \"" + name + "\", \"calling_method_params\": " + params + "}";
    }

    private static String member(String text, String name) {
        Matcher matcher = Pattern.compile("\"" + Pattern.quote(name) + "\"\\s*:\\s*\"([^\"]*)\"").matcher(text);
        return matcher.find() ? matcher.group(1) : null;
    }

    private static List<AndroidNDKHelper.Received> named(String name) {
        List<AndroidNDKHelper.Received> found = new ArrayList<>();
        for (AndroidNDKHelper.Received message : AndroidNDKHelper.received()) {
            if (name.equals(member(message.text, "calling_method_name"))) {
                found.add(message);
            }
        }
        return found;
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        System.load(args[1]);
        HostTestHooks.prepare(args[2], 1280, 720);

        int[] attributes = EngineGlue.nativeGetGLContextAttrs();
        check(Arrays.equals(attributes, new int[] {8, 8, 8, 8, 24, 8}), "GL context attributes "
            + Arrays.toString(attributes));
        check(HostTestHooks.launch(), "the launch handler ran");
        HostTestHooks.stepFrames(2);
        check(HostTestHooks.storedInteger("rate_counter", -1) == 1, "the launch was counted");

        final String uuid = "spieler-\u00e4-\uD83C\uDFB0";
        Thread host = new Thread(() -> {
            AndroidNDKHelper.CPPNativeCallHandler(
                envelope("purchase", "{\"sku\": \"com.vornhalt.grevoslots2.cp001\"}"));
            AndroidNDKHelper.CPPNativeCallHandler("this is not json");
            AndroidNDKHelper.CPPNativeCallHandler(envelope("purchase", "[\"com.vornhalt.grevoslots2.cp006\"]"));
            AndroidNDKHelper.CPPNativeCallHandler("null");
            AndroidNDKHelper.CPPNativeCallHandler(envelope("recvUUID", "{\"uuid\": \"" + uuid + "\"}"));
        }, "host");
        host.start();
        host.join();
        check(AndroidNDKHelper.received().isEmpty(), "nothing is handled before the main loop runs");
        check("<absent>".equals(HostTestHooks.storedString("uuid")), "nothing stored before the main loop runs");

        HostTestHooks.stepFrames(1);
        List<String> savedChips = new ArrayList<>();
        boolean onMainThread = true;
        for (AndroidNDKHelper.Received message : named("wsp_save_ud")) {
            savedChips.add(member(message.text, "ud-chips"));
            check("0".equals(member(message.text, "ud-exp")), "wsp_save_ud carries the experience");
            onMainThread &= "main".equals(message.thread);
        }
        check(savedChips.equals(Arrays.asList("3000", "6300")),
            "wsp_save_ud texts: the fresh install, then the chip pack " + savedChips);
        check(onMainThread, "the envelopes came on the thread that runs the frame loop");
        check(AndroidNDKHelper.received().size() == 2, "the broken messages sent nothing");
        check("6300".equals(HostTestHooks.storedString("chips")), "the chip pack was credited");
        check("10".equals(HostTestHooks.storedString("gems")), "the gems stayed as they were");
        check(uuid.equals(HostTestHooks.storedString("uuid")), "the uuid was stored unchanged");
        check(AndroidNDKHelper.received().get(0).text.contains("\n"), "envelopes are indented text");

        HostTestHooks.enterBackground();
        HostTestHooks.stepFrames(1);
        check(AndroidNDKHelper.received().size() == 2, "going to the background sends nothing");
        HostTestHooks.enterForegroundOnNativeThread();
        List<AndroidNDKHelper.Received> adverts = named("showCBADs");
        check(adverts.size() == 1, "coming back asks for one advert");
        if (adverts.size() == 1) {
            check("Pause".equals(member(adverts.get(0).text, "cb")), "the advert is at the pause placement");
            check(!"main".equals(adverts.get(0).thread), "a native thread reached the host once attached");
        }

        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }
}
