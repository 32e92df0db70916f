// The editor's AI tab: a short conversation about the scene; an answer goes
// into the scene as text.
import { useEffect, useRef, useState } from 'react';
import { makeId } from '../../../data/ids';
import { useAppStore } from '../../../shell/store';
import { Chip, Icon } from '../../../ui/kit';
import { streamChat } from '../../ai/prompts/streaming';
import { useMobileText } from '../useMobileText';
import { aiReady } from './aiReady';

interface Bubble {
  id: string;
  role: 'user' | 'assistant';
  text: string;
  /** A failed answer says why beside its text, never in it: nothing failed can be inserted. */
  error?: string;
}

const QUICK = ['Continue the scene', 'Describe this place', 'Tighten this paragraph', 'Suggest dialogue'] as const;
const GREETING = 'I can continue this scene, tighten the prose, or suggest dialogue. What would help?';

export function AiTab({ sceneTitle, synopsis, toast, onInsert }: { sceneTitle: string; synopsis: string; toast: (t: string) => void; onInsert: (text: string) => void }) {
  const m = useMobileText();
  const [bubbles, setBubbles] = useState<Bubble[]>([{ id: 'greeting', role: 'assistant', text: GREETING }]);
  const [prompt, setPrompt] = useState('');
  const [busy, setBusy] = useState(false);
  const abort = useRef<AbortController | null>(null);
  useEffect(() => () => abort.current?.abort(), []);

  const send = async (text: string) => {
    const clean = text.trim();
    if (!clean || busy) return;
    if (!aiReady(useAppStore.getState().ai)) {
      toast(m('editorNoAiProvider'));
      return;
    }
    const answerId = makeId('msg');
    setBubbles((list) => [...list, { id: makeId('msg'), role: 'user', text: clean }, { id: answerId, role: 'assistant', text: '' }]);
    setPrompt('');
    setBusy(true);
    const controller = new AbortController();
    abort.current = controller;
    const context = `Project scene: "${sceneTitle}".${synopsis ? ` Synopsis: ${synopsis}` : ''}`;
    const append = (piece: string) => setBubbles((list) => list.map((b) => (b.id === answerId ? { ...b, text: b.text + piece } : b)));
    const result = await streamChat({ prompt: clean, context, onChunk: append, signal: controller.signal });
    const failure = result.error;
    if (failure) setBubbles((list) => list.map((b) => (b.id === answerId ? { ...b, error: failure.message } : b)));
    setBusy(false);
  };

  return (
    <div className="qs-mob-ed-tab qs-mob-ed-ai">
      <div className="qs-mob-muted">{`${m('editorContextPrefix')} ${sceneTitle}`}</div>
      <div className="qs-mob-ed-chat">
        {bubbles.map((b, i) => (
          <div key={b.id} className={`qs-mob-bubble is-${b.role}`} data-testid={`mobile-bubble-${b.role}`}>
            {b.text ? <span style={{ whiteSpace: 'pre-wrap' }}>{b.text}</span> : b.error ? null : <span className="qs-mob-dots"><i /><i /><i /></span>}
            {b.error ? <span role="alert" className="qs-mob-error">{`[Error: ${b.error}]`}</span> : null}
            {b.role === 'assistant' && i > 0 && b.text && !b.error && !(busy && i === bubbles.length - 1) ? (
              <button type="button" className="qs-mob-ed-add qs-press" onClick={() => onInsert(b.text)}>{m('editorInsertChip')}</button>
            ) : null}
          </div>
        ))}
      </div>
      <div className="qs-mob-chips qs-hscroll">
        {QUICK.map((q) => <Chip key={q} onClick={() => void send(q)}>{q}</Chip>)}
      </div>
      <div className="qs-mob-inline-form">
        <input className="qs-mob-input" value={prompt} placeholder={m('editorAiPromptPlaceholder')} onChange={(e) => setPrompt(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && void send(prompt)} />
        <button type="button" className="qs-mob-icon-btn qs-press" aria-label={m('aiSend')} disabled={busy} onClick={() => void send(prompt)}>
          <Icon name="chevR" size={18} c="var(--qs-gold2)" />
        </button>
      </div>
    </div>
  );
}
