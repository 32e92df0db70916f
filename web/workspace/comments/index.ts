// Comments and review: the editor's comments rail, the editor-side actions
// and the project-wide Comments page.
import { registerCommentsPanel } from '../ai/panel/commentsSlot';
import { CommentsSidePanel } from './CommentsSidePanel';

registerCommentsPanel(CommentsSidePanel);

export { CommentsSidePanel } from './CommentsSidePanel';
export { useCommentActions } from './useCommentActions';
export { CommentBodyDialog } from './CommentBodyDialog';
export { ReattachBar } from './ReattachBar';
export { ReviewFocusSelect } from './ReviewFocusSelect';
