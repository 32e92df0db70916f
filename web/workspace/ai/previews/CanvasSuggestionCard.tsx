// What an AI canvas suggestion would add: counts, then the node and link labels.
import { useI18n } from '../../../i18n';

export interface CanvasSuggestionCardProps {
  nodeCount: number;
  linkCount: number;
  strategy?: string;
  nodeLabels: readonly string[];
  edgeLabels: readonly string[];
}

const SHOWN = 12;

export function CanvasSuggestionCard({ nodeCount, linkCount, strategy, nodeLabels, edgeLabels }: CanvasSuggestionCardProps) {
  const { t } = useI18n();
  const links = edgeLabels.filter((label) => label.trim() !== '').slice(0, SHOWN);
  return (
    <div className="ai-preview-card">
      <div className="ai-preview-card__summary">{t('canvas.previewSummary', { nodes: nodeCount, edges: linkCount, strategy: strategy || 'auto' })}</div>
      <div className="ai-preview-card__section">
        <div className="ai-preview-card__heading">{t('canvas.previewNodes')}</div>
        <ul className="ai-preview-card__list">
          {nodeLabels.slice(0, SHOWN).map((label, i) => (
            <li key={i}>{label}</li>
          ))}
          {nodeLabels.length > SHOWN && <li className="is-muted">+{nodeLabels.length - SHOWN}</li>}
        </ul>
      </div>
      {links.length > 0 && (
        <div className="ai-preview-card__section">
          <div className="ai-preview-card__heading">{t('canvas.previewEdges')}</div>
          <ul className="ai-preview-card__list">
            {links.map((label, i) => (
              <li key={i}>{label}</li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}
