// The one suggestion of the last answer, with Accept and Dismiss; once
// accepted, what was done and where to see it.
import type { Editor } from '@tiptap/core';
import { useI18n } from '../../../i18n';
import { Button } from '../../../ui/kit';
import { acceptPreview, acceptReviewFinding, dismissPreview, insertAllReviewNotes, openAcceptedCanvas, openEditorPage, openPage } from '../chat/previewActions';
import { useAiPanel, type ChatPreview } from '../panel/panelStore';
import { CanvasSuggestionCard } from './CanvasSuggestionCard';
import { MemoryDiffPreview } from './MemoryDiffPreview';

interface Texts {
  accept: string;
  dismiss: string;
  applied: string;
  open?: { label: string; go: () => void };
}

function Body({ preview }: { preview: ChatPreview }) {
  switch (preview.kind) {
    case 'canvas':
      return (
        <CanvasSuggestionCard
          nodeCount={preview.action.nodes.length}
          linkCount={preview.action.edges.length + (preview.action.links?.length ?? 0)}
          nodeLabels={preview.action.nodes.map((n) => n.label)}
          edgeLabels={[...preview.action.edges.map((e) => e.label), ...(preview.action.links ?? []).map((l) => l.label)]}
        />
      );
    case 'memory':
      return <MemoryDiffPreview diff={preview.diff} reason={preview.reason} />;
    case 'text':
      return <div className="chat-preview__text">{preview.action.content}</div>;
    case 'codex':
      return (
        <div className="chat-preview__codex">
          <div className="chat-preview__title">
            {preview.action.name} · {preview.action.entryType}
          </div>
          <div>{preview.action.description}</div>
        </div>
      );
    case 'planning':
      return (
        <div className="chat-preview__planning">
          <div className="chat-preview__title">{preview.action.title}</div>
          <div>{preview.action.notes}</div>
        </div>
      );
    case 'review':
      return null;
  }
}

function ReviewFindings({ preview, editor }: { preview: Extract<ChatPreview, { kind: 'review' }>; editor: Editor | null }) {
  const { t } = useI18n();
  return (
    <ol className="chat-preview__findings">
      {preview.findings.map((finding, i) => (
        <li key={i}>
          <span className="chat-preview__target">[{finding.target ?? 'text'}]</span> {finding.summary}{' '}
          {preview.accepted.includes(i) ? (
            <span className="chat-preview__done">{t('editor.reviewPreviewItemDone')}</span>
          ) : (
            <Button size="xs" variant="secondary" onClick={() => acceptReviewFinding(editor, i)}>
              {t('editor.reviewPreviewAcceptOne')}
            </Button>
          )}
        </li>
      ))}
    </ol>
  );
}

export function ChatPreviewCard({ editor }: { editor: Editor | null }) {
  const { t } = useI18n();
  const preview = useAiPanel((s) => s.preview);
  if (!preview) return null;
  const texts: Record<ChatPreview['kind'], Texts> = {
    canvas: { accept: t('editor.canvasPreviewAccept'), dismiss: t('editor.canvasPreviewCancel'), applied: t('editor.canvasPreviewApplied'), open: { label: t('editor.openCanvas'), go: openAcceptedCanvas } },
    memory: { accept: t('editor.memoryPreviewAccept'), dismiss: t('editor.memoryPreviewCancel'), applied: t('editor.memoryPreviewApplied') },
    text: { accept: t('editor.textPreviewAccept'), dismiss: t('editor.textPreviewCancel'), applied: t('editor.chatTextPreviewApplied'), open: { label: t('editor.openEditor'), go: () => openEditorPage(editor) } },
    codex: { accept: t('editor.codexPreviewAccept'), dismiss: t('editor.codexPreviewCancel'), applied: t('editor.codexPreviewApplied'), open: { label: t('editor.openCodex'), go: () => openPage('codex') } },
    planning: { accept: t('editor.planningPreviewAccept'), dismiss: t('editor.planningPreviewCancel'), applied: t('editor.planningPreviewApplied'), open: { label: t('editor.openPlanning'), go: () => openPage('planning') } },
    review: { accept: t('editor.reviewPreviewAccept'), dismiss: t('editor.reviewPreviewCancel'), applied: t('editor.reviewPreviewApplied') },
  };
  const text = texts[preview.kind];
  const heading: Partial<Record<ChatPreview['kind'], string>> = {
    codex: t('editor.codexPreviewTitle'),
    planning: t('editor.planningPreviewTitle'),
    review: t('editor.reviewPreviewTitle'),
  };
  return (
    <section className={`chat-preview is-${preview.kind}`} aria-label={heading[preview.kind] ?? text.accept}>
      {heading[preview.kind] && <div className="chat-preview__heading">{heading[preview.kind]}</div>}
      <Body preview={preview} />
      {preview.kind === 'review' && <ReviewFindings preview={preview} editor={editor} />}
      {preview.committed ? (
        <div className="chat-preview__committed" role="status">
          {text.applied}
          {text.open && (
            <Button size="xs" variant="ghost" onClick={text.open.go}>
              {text.open.label}
            </Button>
          )}
          <Button size="xs" variant="ghost" onClick={dismissPreview}>
            {t('editor.reviewPreviewCancel')}
          </Button>
        </div>
      ) : (
        <div className="chat-preview__actions">
          <Button
            size="sm"
            variant="primary"
            onClick={() => (preview.kind === 'review' ? insertAllReviewNotes(editor) : void acceptPreview(editor, t))}
          >
            {text.accept}
          </Button>
          <Button size="sm" variant="ghost" onClick={dismissPreview}>
            {text.dismiss}
          </Button>
        </div>
      )}
    </section>
  );
}
